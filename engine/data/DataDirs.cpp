#include "engine/data/DataDirs.h"

#include <cstdlib>
#include <filesystem>

// Path from the folder of the executables to the data folder; the build sets it from its install
// folders and lays the build tree out the same way.
#ifndef QUORVEL_DATA_FROM_BIN
#define QUORVEL_DATA_FROM_BIN "../share/quorvel"
#endif

namespace engine {

namespace fs = std::filesystem;

const std::string& DataDirs::Root() {
    static const std::string root = Find(std::getenv("QUORVEL_DATA_DIR"), Executable());
    return root;
}

std::vector<std::string> DataDirs::SearchDirs() {
    const std::string& root = Root();
    if (root.empty()) return {};
    return {(fs::path(root) / "generated").string(), (fs::path(root) / "assets").string()};
}

std::string DataDirs::Find(const char* override, const std::string& executable) {
    if (override && *override) return override;
    if (executable.empty()) return {};
    std::error_code ec;
    fs::path dir = (fs::path(executable).parent_path() / QUORVEL_DATA_FROM_BIN).lexically_normal();
    return fs::is_directory(dir, ec) ? dir.string() : std::string();
}

std::string DataDirs::Executable() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : exe.string();
}

}  // namespace engine
