#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/data/Assets.h"
#include "engine/data/DataDirs.h"

namespace fs = std::filesystem;
using engine::DataDirs;

namespace {

// A scratch install: <root>/bin beside <root>/share/quorvel, and <root>/lonely/bin with no data
// folder next to it.
struct Prefix {
    fs::path root = fs::path(::testing::TempDir()) / "datadirs-prefix";
    Prefix() {
        fs::remove_all(root);
        fs::create_directories(root / "bin");
        fs::create_directories(root / "share/quorvel");
        fs::create_directories(root / "lonely/bin");
    }
    ~Prefix() { fs::remove_all(root); }
};

TEST(DataDirs, FindTakesTheOverrideElseTheFolderBesideTheExecutable) {
    Prefix p;
    const std::string data = (p.root / "share/quorvel").string();
    struct Case {
        const char* override;
        std::string executableDir;
        std::string expected;
    } cases[] = {
        {nullptr, (p.root / "bin").string(), data},
        {"", (p.root / "bin").string(), data},
        {"/somewhere/else", (p.root / "bin").string(), "/somewhere/else"},
        {"/somewhere/else", "", "/somewhere/else"},
        {nullptr, (p.root / "lonely/bin").string(), ""},
        {nullptr, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.override ? c.override : "(unset)") + " / " + c.executableDir);
        EXPECT_EQ(DataDirs::Find(c.override, c.executableDir), c.expected);
    }
}

// The build tree has the installed shape: a test program finds the game's data from its own folder,
// whatever the working directory.
TEST(DataDirs, TheBuildTreeHasADataFolderWithGeneratedBeforeAuthored) {
    ASSERT_FALSE(DataDirs::ExecutableDir().empty());
    ASSERT_FALSE(DataDirs::Root().empty());
    auto dirs = DataDirs::SearchDirs();
    ASSERT_EQ(dirs.size(), 2u);
    EXPECT_EQ(fs::path(dirs[0]).filename(), "generated");
    EXPECT_EQ(fs::path(dirs[1]).filename(), "assets");

    const fs::path before = fs::current_path();
    fs::current_path(::testing::TempDir());
    const std::string build = engine::Assets::Resolve("build.json");
    const std::string sprite = engine::Assets::Resolve("sprites/Ball.png");
    fs::current_path(before);
    ASSERT_FALSE(build.empty());
    ASSERT_FALSE(sprite.empty());
    EXPECT_TRUE(fs::equivalent(build, fs::path(QUORVEL_ASSET_DIR) / "build.json")) << build;
    EXPECT_TRUE(fs::equivalent(sprite, fs::path(QUORVEL_GENERATED_DIR) / "sprites/Ball.png")) << sprite;
}

// Where the system keeps no link to the running program, SDL's base path tells its folder.
TEST(DataDirs, WithoutTheSystemsLinkTheExecutablesFolderComesFromSdl) {
    const std::string fromProc = DataDirs::ExecutableDir();
    ASSERT_FALSE(fromProc.empty());
    const std::string fromSdl = DataDirs::ExecutableDir((fs::path(::testing::TempDir()) / "no-such-link").string());
    ASSERT_FALSE(fromSdl.empty());
    EXPECT_TRUE(fs::equivalent(fromSdl, fromProc)) << fromSdl << " vs " << fromProc;
    EXPECT_NE(fromSdl.back(), '/');
}

}  // namespace
