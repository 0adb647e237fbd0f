#include "engine/data/DataDirs.h"

#include <SDL_filesystem.h>
#include <SDL_stdinc.h>

#include <cstdlib>
#include <filesystem>

// Path from the folder of the executables to the data folder; the build sets it from its install
// folders and lays the build tree out the same way.
#ifndef QUORVEL_DATA_FROM_BIN
#define QUORVEL_DATA_FROM_BIN "../share/quorvel"
#endif

namespace engine {

namespace fs = std::filesystem;

namespace {
const char* Override() { return std::getenv("QUORVEL_DATA_DIR"); }
}  // namespace

const std::string& DataDirs::Root() {
    static const std::string root = Find(Override(), ExecutableDir());
    return root;
}

std::vector<std::string> DataDirs::SearchDirs() {
    const std::string& root = Root();
    if (root.empty()) return {};
    return {(fs::path(root) / "generated").string(), (fs::path(root) / "assets").string()};
}

const std::string& DataDirs::Problem() {
    static const std::string problem = [] {
        const char* dir = Override();
        if (!dir || !*dir) return std::string();
        std::string why = Unusable(dir);
        return why.empty() ? why : "The data folder '" + std::string(dir) + "' (QUORVEL_DATA_DIR) cannot be used: " + why;
    }();
    return problem;
}

std::string DataDirs::Find(const char* override, const std::string& executableDir) {
    if (override && *override) return override;
    if (executableDir.empty()) return {};
    std::error_code ec;
    fs::path dir = (fs::path(executableDir) / QUORVEL_DATA_FROM_BIN).lexically_normal();
    return fs::is_directory(dir, ec) ? dir.string() : std::string();
}

std::string DataDirs::Unusable(const std::string& dir) {
    std::error_code ec;
    const fs::file_status status = fs::status(dir, ec);
    if (status.type() == fs::file_type::not_found) return "it does not exist";
    if (ec == std::errc::too_many_symbolic_link_levels) return "it is a loop of links";
    if (ec) return ec.message();  // a folder on the way that cannot be searched, ...
    if (!fs::is_directory(status)) return "it is not a folder";
    fs::directory_iterator list(dir, ec);
    if (ec) return "it cannot be read: " + ec.message();
    if (!fs::is_directory(fs::path(dir) / "assets", ec)) return "it holds no assets folder";
    return {};
}

std::string DataDirs::ExecutableDir(const std::string& selfLink) {
    std::error_code ec;
    fs::path exe = fs::read_symlink(selfLink, ec);
    if (!ec && exe.has_parent_path()) return exe.parent_path().string();
    // Systems without /proc: SDL asks the system in its own way.
    std::string dir;
    if (char* base = SDL_GetBasePath()) {
        dir = fs::path(base).lexically_normal().string();
        SDL_free(base);
    }
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    return dir;
}

}  // namespace engine
