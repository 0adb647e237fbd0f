// A scene or template path that names something other than a readable scene file, read through the
// scene loader: a device, a folder and an oversized file are each refused with what they are,
// naming the path, and none is read whole.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "CaseFolder.h"
#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

class SceneFileKind : public ::testing::Test, protected CaseFolder {
protected:
    SceneFileKind() : CaseFolder("scene_kind") {}
    void SetUp() override {
        Log::SetEcho(false);
    }

    // Loads `path` as a scene; the one error line.
    std::string Refusal(const std::string& path) {
        EXPECT_FALSE(engine.LoadSceneNow(path, LoadSceneMode::Single));
        EXPECT_EQ(log.Count(LogLevel::Error), 1);
        return log.Lines().empty() ? std::string() : log.Lines()[0].text;
    }
    // A scene whose one object is an instance of the template at `path`; the one error line.
    std::string TemplateRefusal(const std::string& path) {
        const fs::path scene = dir / "uses.json";
        std::ofstream(scene) << R"({"objects": [{"id": 1, "template": ")" << path << R"("}]})";
        return Refusal(scene.string());
    }
    Engine engine;
    LogCapture log;
};

struct Case {
    const char* name;
    const char* path;
    const char* problem;
};

TEST_F(SceneFileKind, DeviceAndFolderAreNamedForWhatTheyAre) {
    const std::string folder = dir.string();
    for (const Case& c : {Case{"device", "/dev/zero", "/dev/zero: is not a regular file"},
                          Case{"endless device", "/dev/urandom", "/dev/urandom: is not a regular file"},
                          Case{"folder", folder.c_str(), "is a folder, not a file"},
                          Case{"missing", "/no/such/scene.json", "/no/such/scene.json: file not found"}}) {
        SCOPED_TRACE(c.name);
        log.Clear();
        EXPECT_NE(Refusal(c.path).find(c.problem), std::string::npos) << log.Lines()[0].text;
        log.Clear();
        const std::string line = TemplateRefusal(c.path);
        EXPECT_NE(line.find(c.problem), std::string::npos) << line;
        EXPECT_NE(line.find("field 'template'"), std::string::npos) << line;
    }
}

TEST_F(SceneFileKind, FolderFoundAmongTheAssetsIsNamed) {
    // A relative path that names a folder of the game's data, not a file.
    const std::string line = Refusal("scenes");
    EXPECT_NE(line.find("scenes: is a folder, not a file"), std::string::npos) << line;
}

TEST_F(SceneFileKind, OversizedFileIsRefusedUnread) {
    // Sparse: 64 MiB and one byte on the disk's books, nothing written.
    const fs::path big = dir / "big.json";
    std::ofstream(big).put(' ');
    fs::resize_file(big, (std::uintmax_t{64} << 20) + 1);
    const std::string line = Refusal(big.string());
    EXPECT_NE(line.find(big.string() + ": the file is 67108865 bytes, more than the 64 MiB a scene file may hold"),
              std::string::npos)
        << line;
}

}  // namespace
