#pragma once
// Helpers of the tests that run quorvel-sim on a copy of the game's own data with a few values
// changed, and read what the run wrote to its trace.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <system_error>
#include <vector>

#include "e2e/SimProcess.h"
#include "e2e/TraceFile.h"

/// The game's own copy of an asset: generated first, as the game resolves it, then the asset folder
/// ("" when the game has none).
inline std::filesystem::path OriginalAsset(const std::string& asset) {
    namespace fs = std::filesystem;
    for (const fs::path& dir : {fs::path(QUORVEL_GENERATED_DIR), fs::path(QUORVEL_ASSET_DIR)})
        if (fs::exists(dir / asset)) return dir / asset;
    return {};
}

/// A replay file that clicks the menu's start button 2.5 s in; written once per test process and
/// removed when it ends.
inline std::string StartClick() {
    struct File {
        std::filesystem::path path =
            std::filesystem::path(::testing::TempDir()) / ("quorvel_start_click_" + std::to_string(::getpid()));
        File() { std::ofstream(path) << "{\"t\":2.5,\"click\":{\"object\":\"StartButton\"}}\n"; }
        ~File() {
            std::error_code ignored;
            std::filesystem::remove(path, ignored);
        }
    };
    static const File file;
    return file.path.string();
}

/// The object with `id` among a scene file's objects and their children; the file's root object
/// (a template) for an empty id.
inline nlohmann::json* FindObject(nlohmann::json& j, const std::string& id) {
    if (id.empty()) return &j;
    if (j.is_object()) {
        if (j.contains("id") && j["id"] == id) return &j;
        for (const char* list : {"objects", "children"})
            if (j.contains(list))
                for (nlohmann::json& c : j[list])
                    if (nlohmann::json* found = FindObject(c, id)) return found;
    }
    return nullptr;
}

/// The component of type `type` in an object's entry (the last one of that type), or nullptr.
inline nlohmann::json* FindComponent(nlohmann::json& object, const std::string& type) {
    nlohmann::json* found = nullptr;
    if (object.is_object() && object.contains("components"))
        for (nlohmann::json& c : object["components"])
            if (c.is_object() && c.contains("type") && c["type"] == type) found = &c;
    return found;
}

/// What one run of quorvel-sim did: its exit status and output, and from its trace the scenes it
/// activated, the notices it showed, its error and warning lines, and the bot's skill presses.
struct SimRun {
    int status = -1;
    bool signalled = false;
    std::string output;
    std::vector<std::string> errors, warnings, scenes, notices;
    int skillPresses = 0;
};

/// Adds what the trace file `trace` holds to `r`.
inline void ReadRunTrace(const std::filesystem::path& trace, SimRun& r) {
    for (const nlohmann::json& j : ReadTrace(trace)) {
        if (j["event"] == "scene") r.scenes.push_back(j["name"]);
        if (j["event"] == "notice") r.notices.push_back(j["text"]);
        if (j["event"] == "log" && j["level"] == "error") r.errors.push_back(j["text"]);
        if (j["event"] == "log" && j["level"] == "warning") r.warnings.push_back(j["text"]);
        if (j["event"] == "bot" && j["action"] == "skill") ++r.skillPresses;
    }
}

/// Whether one of `lines` holds every one of `marks`.
inline bool OneLineHasAll(const std::vector<std::string>& lines, const std::vector<std::string>& marks) {
    for (const std::string& line : lines) {
        bool all = true;
        for (const std::string& m : marks) all = all && line.find(m) != std::string::npos;
        if (all) return true;
    }
    return false;
}

/// `lines`, one an indented line, each cut to 400 bytes (for a failure's message).
inline std::string Listed(const std::vector<std::string>& lines) {
    std::string s;
    for (const std::string& l : lines) s += "\n  " + l.substr(0, 400);
    return s;
}

/// Runs quorvel-sim with `options` on the game's data, with the asset `file` replaced by a copy
/// that `edit` has changed (shadowing it through --assets), in a folder of its own under the test
/// folder, named after `name`. The driver runs under a time limit and, except under
/// AddressSanitizer (which reserves far more address space up front), a 4 GB memory limit, so
/// data that would blow up ends the run instead of the machine. An `edit` that returns false finds
/// nothing to change: the run is not made and the status stays -1.
inline SimRun RunOnChangedCopy(const std::string& name, const std::string& file,
                               const std::function<bool(nlohmann::json&)>& edit, const std::string& options) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(::testing::TempDir()) / ("quorvel_copy_" + name + "_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "assets" / fs::path(file).parent_path());
    const fs::path original = OriginalAsset(file);
    SimRun r;
    if (original.empty()) return r;
    nlohmann::json data = nlohmann::json::parse(ReadWhole(original));
    if (!edit(data)) return r;
    std::ofstream(dir / "assets" / file, std::ios::binary) << data.dump(1);
    const fs::path trace = dir / "trace.jsonl", out = dir / "out.txt";
#if defined(__SANITIZE_ADDRESS__)
    const std::string limits = "timeout 600 ";
#else
    const std::string limits = "prlimit --as=4000000000 -- timeout 600 ";
#endif
    const std::string cmd = limits + QUORVEL_SIM + " --assets " + (dir / "assets").string() + " --trace " +
                            trace.string() + " " + WithDir(options, dir.string()) + " > " + out.string() + " 2>&1";
    const int status = std::system(cmd.c_str());
    r.signalled = WIFSIGNALED(status);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.output = ReadWhole(out);
    ReadRunTrace(trace, r);
    return r;
}

/// Checks how a run on changed data ended: no crash and no sanitizer report, exit `status`, an
/// error line holding every one of `mentions` (no error at all when empty), a notice or none, a
/// warning line holding every one of `warned` (not checked when empty), and `lastScene` active.
inline void ExpectEnd(const SimRun& r, int status, const std::vector<std::string>& mentions, bool notice,
                      const std::vector<std::string>& warned, const std::string& lastScene) {
    ASSERT_FALSE(r.signalled) << r.output.substr(0, 2000);
    EXPECT_EQ(r.output.find("Sanitizer"), std::string::npos) << r.output.substr(0, 2000);
    EXPECT_EQ(r.output.find("runtime error"), std::string::npos) << r.output.substr(0, 2000);
    EXPECT_EQ(r.status, status) << r.output.substr(0, 2000);
    if (mentions.empty()) {
        EXPECT_TRUE(r.errors.empty()) << Listed(r.errors);
    } else {
        EXPECT_TRUE(OneLineHasAll(r.errors, mentions)) << "errors:" << Listed(r.errors);
    }
    EXPECT_EQ(!r.notices.empty(), notice) << "notices:" << Listed(r.notices);
    if (!warned.empty()) {
        EXPECT_TRUE(OneLineHasAll(r.warnings, warned)) << "warnings:" << Listed(r.warnings);
    }
    EXPECT_EQ(r.scenes.empty() ? "" : r.scenes.back(), lastScene);
}
