// The arena's floor and walls in the game scene's pictures: at every level's zoom (reached through
// the level table, as a game does), from camera places that put the tile edges between pixels, and
// with the camera turned as its shake turns it, the tiles meet with no gap. The camera clears to
// magenta here, so a single pixel between two tiles shows.
#include <cstdlib>
#include <ostream>
#include <string>

#include "ArtScreen.h"
#include "Display.h"

using namespace artscreen;
using engine::Vec2;

namespace {

using e2e::Display;

class FloorSeams : public GameScreen, public ::testing::WithParamInterface<Display> {
protected:
    FloorSeams() {
        options.screenWidth = GetParam().width;
        options.screenHeight = GetParam().height;
    }
    void SetUp() override {
        GameScreen::SetUp();
        ShowInterface(false);
    }
    void CheckEveryLevel();
};

/// The same in a full-screen window (SDL's dummy video driver): the game's resolution request
/// draws the picture at 80 % and scales it up to the display.
class FloorSeamsInWindow : public FloorSeams {
protected:
    FloorSeamsInWindow() {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        options.headless = false;
    }
};

struct Gaps {
    int count = 0;
    int x = -1, y = -1;  // the first one, from the top-left
};

Gaps FindClear(const Picture& p) {
    Gaps g;
    for (int y = 0; y < p.Height(); ++y)
        for (int x = 0; x < p.Width(); ++x) {
            const Uint8* c = p.At(x, y);
            if (c[0] == 255 && c[1] == 0 && c[2] == 255) {
                if (g.count++ == 0) {
                    g.x = x;
                    g.y = y;
                }
            }
        }
    return g;
}

void FloorSeams::CheckEveryLevel() {
    // Camera places inside the arena, chosen so that tile edges fall at many sub-pixel offsets.
    const Vec2 places[] = {{0, 0}, {0.37f, 0.11f}, {1.13f, -2.71f}, {-3.31f, 1.93f}, {2.05f, 0.5f}, {-0.77f, -1.49f}};
    const float rolls[] = {0, 1.5f, -0.7f};  // the shake turns the camera by up to 1.5 degrees
    const int kills[] = {1, 51, 201, 401, 651};
    float lastSize = 0;
    for (int level = 1; level <= 5; ++level) {
        ShowInterface(true);  // the level-up's popup is on the interface
        Player::GetInstance()->PlayerLevel(kills[level - 1]);
        Run(1.2);  // the zoom-out takes 60 steps of 17 ms
        ShowInterface(false);
        const float size = MainCamera().orthographicSize;
        if (level > 1) {
            EXPECT_GT(size, lastSize) << "level " << level << " widens the view";
        }
        lastSize = size;
        const engine::Color clear = MainCamera().backgroundColor;
        for (Vec2 at : places)
            for (float roll : rolls) {
                Look(at, size);
                MainCamera().transform().SetRotation(roll);
                MainCamera().backgroundColor = {1, 0, 1, 1};
                Picture p = Take();
                MainCamera().backgroundColor = clear;
                MainCamera().transform().SetRotation(0);
                Gaps g = FindClear(p);
                EXPECT_EQ(g.count, 0) << "level " << level << ", lens " << size << " (" << PixelsPerUnit()
                                      << " px a unit), camera at " << at.x << ", " << at.y << " turned " << roll
                                      << ": the clear colour shows at " << g.x << ", " << g.y;
                if (g.count) Save(p, std::string("seams_") + GetParam().shape + "_level" + std::to_string(level));
            }
    }
}

TEST_P(FloorSeams, TilesMeetWithNoGapAtEveryLevelsZoom) { CheckEveryLevel(); }

TEST_P(FloorSeamsInWindow, TilesMeetWithNoGapAtEveryLevelsZoom) {
    ASSERT_TRUE(Render().HasWindow());
    CheckEveryLevel();
}

INSTANTIATE_TEST_SUITE_P(Shapes, FloorSeams,
                         ::testing::Values(Display{"16x9", 1280, 720}, Display{"4x3", 1024, 768}),
                         [](const auto& info) { return std::string(info.param.shape); });

// The dummy display is 1024 x 768; the picture is drawn at 819 x 614 and scaled to it.
INSTANTIATE_TEST_SUITE_P(Display, FloorSeamsInWindow, ::testing::Values(Display{"4x3", 1024, 768}),
                         [](const auto& info) { return std::string(info.param.shape); });

}  // namespace
