// The desktop window under SDL's dummy video driver: resolution requests never resize, move or
// switch the player's window, and presenting waits for the display's refresh.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/Application.h"
#include "engine/runtime/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/RunOptions.h"
#include "engine/core/Screen.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"

using namespace engine;

namespace {

struct WindowState {
    int w = 0, h = 0, x = 0, y = 0;
    bool fullScreen = false;
    bool operator==(const WindowState&) const = default;
};

class Windows : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        RunOptions::Get().windowed = GetParam();
        game = std::make_unique<Engine>(EngineOptions{.headless = false});
        render = game->GetSystem<RenderSystem>();
        ASSERT_TRUE(render && render->HasWindow()) << "the dummy video driver gives no window";
    }
    void TearDown() override {
        game.reset();
        RunOptions::Get().windowed = false;
    }
    WindowState State() const {
        WindowState s;
        SDL_GetWindowSize(render->Window(), &s.w, &s.h);
        SDL_GetWindowPosition(render->Window(), &s.x, &s.y);
        s.fullScreen = (SDL_GetWindowFlags(render->Window()) & SDL_WINDOW_FULLSCREEN) != 0;
        return s;
    }
    /// The game scene's request: 80 % of the reported size, full screen.
    static void RequestEightyPercent() {
        Screen::SetResolution(static_cast<int>(static_cast<float>(Screen::width()) * 0.8f),
                              static_cast<int>(static_cast<float>(Screen::height()) * 0.8f), true);
    }

    LogCapture log;
    std::unique_ptr<Engine> game;
    RenderSystem* render = nullptr;
};

TEST_P(Windows, ResolutionRequestsKeepTheWindowsSizePlaceAndMode) {
    const bool windowed = GetParam();
    game->Frame(1.0f / 60);
    const WindowState before = State();
    EXPECT_EQ(before.fullScreen, !windowed);
    const int displayW = Screen::width(), displayH = Screen::height();
    // Two games in a row: the second request is the same as the first.
    for (int game_ = 0; game_ < 2; ++game_) {
        SCOPED_TRACE(game_);
        RequestEightyPercent();
        game->Frame(1.0f / 60);
        game->Frame(1.0f / 60);
        EXPECT_EQ(State(), before);
        EXPECT_EQ(Screen::width(), displayW);
        EXPECT_EQ(Screen::height(), displayH);
        int lw = -1, lh = -1, ow = 0, oh = 0;
        SDL_RenderGetLogicalSize(render->Output().Native(), &lw, &lh);
        SDL_GetRendererOutputSize(render->Output().Native(), &ow, &oh);
        if (windowed) {
            // The picture follows the window.
            EXPECT_EQ(lw, 0);
            EXPECT_EQ(lh, 0);
            EXPECT_EQ(render->Width(), ow);
            EXPECT_EQ(render->Height(), oh);
        } else {
            // Drawn at the requested size, scaled to fill the screen.
            const int wantW = static_cast<int>(static_cast<float>(displayW) * 0.8f);
            const int wantH = static_cast<int>(static_cast<float>(displayH) * 0.8f);
            EXPECT_EQ(lw, wantW);
            EXPECT_EQ(lh, wantH);
            EXPECT_EQ(render->Width(), wantW);
            EXPECT_EQ(render->Height(), wantH);
        }
    }
}

TEST_P(Windows, PresentingWaitsForTheRefreshWithATargetFrameRateToo) {
    EXPECT_TRUE(render->VsyncOn());
    for (int fps : {120, 30, -1}) {
        SCOPED_TRACE(fps);
        Application::SetTargetFrameRate(fps);
        game->Frame(1.0f / 60);
        render->PaceFrame();
        EXPECT_TRUE(render->VsyncOn());
    }
}

INSTANTIATE_TEST_SUITE_P(WindowOrFullScreen, Windows, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Windowed" : "FullScreen"; });

TEST(FramePacing, TheTargetFrameRateCapsButNeverOutrunsTheRefresh) {
    struct Case {
        int target, refresh;
        double hz;
    };
    const Case cases[] = {
        {120, 60, 60},   // the game's 120 on a 60 Hz display: one frame per refresh
        {120, 144, 120}, // a faster display: the target caps
        {30, 60, 30},    {-1, 144, 144}, {0, 75, 75},
        {120, 0, 60},    // unknown refresh: taken as 60 Hz
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.target << " fps on " << c.refresh << " Hz");
        EXPECT_DOUBLE_EQ(RenderSystem::FrameInterval(c.target, c.refresh), 1.0 / c.hz);
    }
}

}  // namespace
