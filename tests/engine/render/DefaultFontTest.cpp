// The built-in font's file: the build's copy in the data folder before the system's (an install
// carries it along), and a file that does not open gives way to the next one with one error line.
#include <SDL_ttf.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "DrawTestSupport.h"
#include "engine/render/Font.h"

using namespace engine;
using namespace drawtest;

namespace {

namespace fs = std::filesystem;

// Both tests compare the font's file with this path, so a system font of the same name in another
// folder does not pass for it.
const fs::path kDataCopy = fs::path(QUORVEL_GENERATED_DIR) / "fonts" / "wqy-microhei.ttc";

class DefaultFont : public DrawTest {
protected:
    void SetUp() override {
        DrawTest::SetUp();
        if (!fs::is_regular_file(kDataCopy)) GTEST_SKIP() << "the build found no wqy-microhei font to copy";
        // The value is copied into a string before unsetenv, since the pointer from getenv need
        // not stay valid once the environment changes.
        if (const char* env = std::getenv("QUORVEL_FONT")) saved_ = env;
        ::unsetenv("QUORVEL_FONT");
        // The process id in the name keeps test processes running side by side from sharing or
        // deleting each other's file.
        broken_ = fs::path(::testing::TempDir()) / ("quorvel_broken_font_" + std::to_string(::getpid()) + ".ttc");
        std::ofstream(broken_) << "not a font";
    }
    void TearDown() override {
        // The set file and the environment variable both outlast the fixture, so they are put back
        // here for the tests that follow.
        Font::SetDefaultFile("");
        if (saved_.empty()) ::unsetenv("QUORVEL_FONT");
        else ::setenv("QUORVEL_FONT", saved_.c_str(), 1);
        fs::remove(broken_);
    }
    // Compares the files themselves, so two spellings of one path or a link to it count as the
    // same. With the error_code overload a missing file gives false instead of an exception.
    static bool Same(const std::string& a, const fs::path& b) {
        std::error_code ec;
        return fs::equivalent(a, b, ec);
    }
    std::string saved_;
    fs::path broken_;
};

TEST_F(DefaultFont, TheDataFoldersCopyComesBeforeTheSystemsFont) {
    ASSERT_FALSE(Font::DefaultFiles().empty());
    EXPECT_TRUE(Same(Font::DefaultFiles().front(), kDataCopy)) << Font::DefaultFiles().front();
    Ref<Font> font = Font::Default();
    ASSERT_TRUE(font);
    EXPECT_TRUE(Same(font->File(), kDataCopy)) << font->File();
    EXPECT_FALSE(font->placeholder);
    EXPECT_NE(font->AtSize(24), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(DefaultFont, AFontThatDoesNotOpenGivesWayToTheNextWithOneErrorLine) {
    struct Case {
        const char* name;
        bool setFile, env;
    } cases[] = {{"QUORVEL_FONT", false, true}, {"the set file", true, false}, {"both", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Assets::Clear();
        // A new capture for each case starts the count of error lines at zero.
        LogCapture caught;
        Font::SetDefaultFile(c.setFile ? broken_.string() : "");
        if (c.env) ::setenv("QUORVEL_FONT", broken_.c_str(), 1);
        else ::unsetenv("QUORVEL_FONT");
        Ref<Font> font = Font::Default();
        ASSERT_TRUE(font);
        EXPECT_TRUE(Same(font->File(), kDataCopy)) << font->File();
        ASSERT_NE(font->AtSize(24), nullptr);
        EXPECT_TRUE(TTF_GlyphIsProvided32(font->AtSize(24), 0x6682));  // 暂: real Chinese glyphs
        // In the "both" case the variable and the set file name the same broken file, and still
        // one line is expected, not two.
        EXPECT_EQ(caught.Count(LogLevel::Error), 1);
        EXPECT_TRUE(caught.Contains(broken_.string() + " cannot be opened"));
        EXPECT_TRUE(caught.Contains("; using ")) << "the font used instead is named";
    }
}

}  // namespace
