/*
 * Tests the screenshot that a run takes at a set moment, and the direct SaveScreenshot call. The
 * fixture puts a path and a moment in the shared RunOptions, then each test builds its own engine
 * and steps it past, or short of, that moment. Results are read from the file on disk, from the
 * captured log and from the screenshotWritten flag. Failures must give one error line and leave
 * the engine running.
 */
#include <SDL.h>
#include <SDL_image.h>

#include <unistd.h>

#include <filesystem>

#include "DrawTestSupport.h"
#include "engine/core/Time.h"

using namespace engine;
using namespace drawtest;

namespace {

// Holds no engine, unlike DrawTest: the tests change the options first, and one has to destroy its
// engine before checking the log.
class Screenshots : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        UseFixtureAssets();
        file = (std::filesystem::temp_directory_path() / ("quorvel_shot_" + std::to_string(::getpid()) + ".png")).string();
        // A file left by an earlier process with the same id would upset the checks that nothing
        // has been written yet.
        std::filesystem::remove(file);
        RunOptions::Get().screenshotPath = file;
        RunOptions::Get().screenshotAt = 0.5;
    }
    // RunOptions is shared by the whole process, so a path left here would carry over into later
    // tests.
    void TearDown() override {
        RunOptions::Get().screenshotPath.clear();
        RunOptions::Get().screenshotAt = 0;
        std::filesystem::remove(file);
    }
    std::string file;
    LogCapture log;
};

TEST_F(Screenshots, WritesThePictureOnceWhenTheMomentIsReached) {
    Engine engine({.headless = true, .screenWidth = 200, .screenHeight = 100});
    ASSERT_TRUE(engine.LoadSceneNow(Fixture("world.json"), LoadSceneMode::Single));
    // 0.4 s stops short of the 0.5 s moment; the next 0.2 s passes it.
    engine.RunFor(0.4, 0.1f);
    EXPECT_FALSE(std::filesystem::exists(file));
    engine.RunFor(0.2, 0.1f);
    ASSERT_TRUE(std::filesystem::exists(file));
    auto written = std::filesystem::last_write_time(file);
    engine.RunFor(0.5, 0.1f);
    EXPECT_EQ(std::filesystem::last_write_time(file), written) << "written once";

    SDL_Surface* raw = IMG_Load(file.c_str());
    ASSERT_NE(raw, nullptr);
    // Conversion fixes the byte order as red, green, blue, alpha whatever format the PNG loaded
    // in, which px relies on.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    ASSERT_EQ(s->w, 200);
    ASSERT_EQ(s->h, 100);
    auto px = [&](int x, int y) {
        // Rows are stepped by pitch, the row's length in bytes, since SDL may pad a row beyond
        // width * 4.
        const Uint8* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4;
        return Pixel{p[0], p[1], p[2], p[3]};
    };
    EXPECT_PIXEL(px(130, 60), kYellow);
    EXPECT_PIXEL(px(100, 50), kBlack);
    SDL_FreeSurface(s);
}

TEST_F(Screenshots, RunEndingTooEarlySaysSo) {
    {
        // The inner scope destroys the engine before the checks, so an error logged during its
        // shutdown is counted as well. The run lasts 0.2 s of the 0.5 s needed.
        Engine engine({.headless = true, .screenWidth = 200, .screenHeight = 100});
        engine.RunFor(0.2, 0.1f);
    }
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains(file));
}

TEST_F(Screenshots, UnwritablePathIsAnErrorNotACrash) {
    RunOptions::Get().screenshotPath = "/nonexistent-dir/shot.png";
    // With the moment at 0, the first frame already has a picture due.
    RunOptions::Get().screenshotAt = 0;
    Engine engine({.headless = true, .screenWidth = 20, .screenHeight = 10});
    engine.Frame(0.1f);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("/nonexistent-dir/shot.png"));
}

// Each target that cannot take the picture: false, one error naming the file and the reason.
TEST_F(Screenshots, ATargetThatCannotBeWrittenSaysWhyAndIsNoSuccess) {
    // No picture is scheduled, so the errors counted below come from the direct calls alone.
    RunOptions::Get().screenshotPath.clear();
    const std::filesystem::path dir = std::filesystem::path(file).replace_extension(".d");
    std::filesystem::create_directories(dir);
    // The three targets fail in different ways: a parent folder that does not exist, a path that
    // is itself a folder, and a Linux device that opens but refuses the data with "no space left".
    struct Case {
        std::string target, reason;
    } cases[] = {
        {(dir / "missing" / "shot.png").string(), "No such file or directory"},
        {dir.string(), "it is a folder"},
        {"/dev/full", "No space left on device"},
    };
    Engine engine({.headless = true, .screenWidth = 20, .screenHeight = 10});
    engine.Frame(0.1f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        // Cleared for each target so that the count of one and Lines()[0] belong to this call.
        log.Clear();
        EXPECT_FALSE(engine.GetSystem<RenderSystem>()->SaveScreenshot(c.target));
        ASSERT_EQ(log.Count(LogLevel::Error), 1);
        EXPECT_NE(log.Lines()[0].text.find(c.target), std::string::npos) << log.Lines()[0].text;
        EXPECT_NE(log.Lines()[0].text.find(c.reason), std::string::npos) << log.Lines()[0].text;
    }
    std::filesystem::remove_all(dir);
}

TEST_F(Screenshots, AScheduledPictureIsMarkedWrittenOnlyWhenItWas) {
    for (bool good : {true, false}) {
        SCOPED_TRACE(good);
        RunOptions::Get().screenshotPath = good ? file : "/dev/full";
        RunOptions::Get().screenshotAt = 0;
        // The flag starts as the opposite of what is expected, so a frame that never touches it
        // fails in both rounds.
        RunOptions::Get().screenshotWritten = !good;
        Engine engine({.headless = true, .screenWidth = 20, .screenHeight = 10});
        engine.Frame(0.1f);
        EXPECT_EQ(RunOptions::Get().screenshotWritten, good);
    }
}

}  // namespace
