#include "DrawTestSupport.h"
#include "engine/core/Screen.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

using namespace engine;
using namespace drawtest;

namespace {

class ScreenRequests : public DrawTest {};

TEST_F(ScreenRequests, ResolutionRequestSetsThePictureSizeButNotTheReportedDisplaySize) {
    SceneObject& c = SceneObject::Create("Main Camera");
    c.AddComponent<Camera>().backgroundColor = {0, 0, 0, 1};
    SceneObject& s = SceneObject::Create("Sprite");
    s.transform().SetLocalScale({5, 5, 1});
    s.AddComponent<SpriteRenderer>().sprite = Assets::Load<Sprite>("sprites/white.png");
    Draw();
    // 80 % of the reported size, twice: the second request starts again from the display's size.
    for (int i = 0; i < 2; ++i) {
        Screen::SetResolution(static_cast<int>(Screen::width() * 0.8f), static_cast<int>(Screen::height() * 0.8f), true);
        Draw();
        EXPECT_EQ(Render().Width(), 160);
        EXPECT_EQ(Render().Height(), 80);
        EXPECT_EQ(Screen::width(), 200);
        EXPECT_EQ(Screen::height(), 100);
    }
    // Same camera size on a smaller picture: 8 px per unit, the sprite (1 unit) centred.
    EXPECT_PIXEL(At(80, 40), kWhite);
    EXPECT_PIXEL(At(83, 40), kWhite);
    EXPECT_PIXEL(At(86, 40), kBlack);
    EXPECT_PIXEL(At(170, 90), (Pixel{}));  // outside the picture
}

}  // namespace
