/*
 * Finds a source file for each font of the recipe, copies it into the output's fonts directory
 * when the copy there looks outdated, and records which files the result depended on. A font that
 * is not found or cannot be copied is reported on stderr and skipped, so the remaining fonts are
 * still handled.
 */
#include "FontInstaller.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

// Keeps a reference, so the recipe must outlive the installer.
FontInstaller::FontInstaller(const Recipe& recipe) : recipe_(recipe) {}

int FontInstaller::InstallAll(const std::string& outDir) {
    namespace fs = std::filesystem;
    const Recipe& r = recipe_;
    int installed = 0;
    inputs_.clear();
    for (auto& f : r.Array(r.Root(), "fonts", "")) {
        const std::string file = r.String(f, "file", "a font");
        const std::string where = "font '" + file + "'";
        if (file.empty() || file.find('/') != std::string::npos) r.Fail(where, "\"file\" must be a plain file name");
        const std::string env = r.String(f, "env", where, "");
        std::vector<std::string> tried, looked;  // as told to the user; the plain paths
        std::string source;
        // Passing an error code makes a failed file check count as "not a file" instead of
        // throwing.
        std::error_code ec;
        if (const char* value = env.empty() ? nullptr : std::getenv(env.c_str()); value && *value) {
            if (fs::is_regular_file(value, ec))
                source = value;
            else
                std::fprintf(stderr, "assetgen: %s=%s is not a file; looking in the usual places\n", env.c_str(), value);
            tried.push_back(std::string(value) + " (" + env + ")");
            looked.push_back(value);
        }
        // Reached with no source also when the variable is set but names no file, so a bad value
        // falls back to the paths.
        if (source.empty() && f.contains("paths")) {
            for (auto& p : r.Array(f, "paths", where)) {
                if (!p.is_string()) r.Fail(where, "\"paths\" holds file names");
                tried.push_back(p.get<std::string>());
                looked.push_back(p.get<std::string>());
                if (fs::is_regular_file(p.get<std::string>(), ec)) {
                    source = p.get<std::string>();
                    break;
                }
            }
        }
        const fs::path target = fs::path(outDir) / "fonts" / file;
        if (source.empty()) {
            std::string list;
            for (auto& t : tried) list += (list.empty() ? "" : ", ") + t;
            std::fprintf(stderr,
                         "assetgen: NOTE: font %s not found (looked at: %s). Install the package %s or set %s to the "
                         "font file; until then Chinese text has no font.\n",
                         file.c_str(), list.empty() ? "nothing" : list.c_str(),
                         r.String(f, "package", where, "that provides it").c_str(), env.empty() ? "a path" : env.c_str());
            inputs_.insert(inputs_.end(), looked.begin(), looked.end());
            continue;
        }
        // Recorded before copying, so a font whose copy fails is still listed as an input.
        inputs_.push_back(source);
        fs::create_directories(target.parent_path());
        // Equal size and a target no older than the source count as unchanged; a source of the
        // same size but newer is copied again.
        const bool same = fs::exists(target, ec) && fs::file_size(target, ec) == fs::file_size(source, ec) &&
                          fs::last_write_time(target, ec) >= fs::last_write_time(source, ec);
        if (!same) {
            fs::copy_file(source, target, fs::copy_options::overwrite_existing, ec);
            if (ec) {
                std::fprintf(stderr, "assetgen: cannot copy font %s to %s: %s\n", source.c_str(), target.c_str(),
                             ec.message().c_str());
                continue;
            }
            std::printf("assetgen: font %s copied from %s\n", file.c_str(), source.c_str());
        }
        // Counts fonts already up to date as well as fresh copies.
        ++installed;
    }
    return installed;
}
