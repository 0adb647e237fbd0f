/*
 * Checks where and how sprites reach the picture: placement, pivot, tint, sorting, rotation,
 * parenting, materials and the fallbacks for bad files. Tests build a camera and sprites with two
 * helpers, draw a frame and sample a few pixels inside and just outside the expected shape. On the
 * 100-pixel-high picture a camera of size 5 shows 10 pixels per unit, and most expected
 * coordinates follow from that. World y points up while pixel y counts down.
 */
#include "DrawTestSupport.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

using namespace engine;
using namespace drawtest;

namespace {

class Sprites : public DrawTest {
protected:
    // The size is half the visible height in units, so pixels per unit are 50 / size: 10 at size
    // 5, 20 at size 2.5.
    Camera& MakeCamera(Vec2 at, float size) {
        SceneObject& o = SceneObject::Create("Main Camera");
        o.tag = "MainCamera";
        o.transform().SetPosition({at.x, at.y, -10});
        auto& cam = o.AddComponent<Camera>();
        cam.orthographicSize = size;
        cam.backgroundColor = {0, 0, 0, 1};
        return cam;
    }
    // The default white tint leaves the picture's own colours unchanged.
    SpriteRenderer& MakeSprite(const std::string& sprite, Vec2 at, float scale, Color color = {1, 1, 1, 1}) {
        SceneObject& o = SceneObject::Create("Sprite");
        o.transform().SetPosition({at.x, at.y, 0});
        o.transform().SetLocalScale({scale, scale, 1});
        auto& r = o.AddComponent<SpriteRenderer>();
        r.sprite = Assets::Load<Sprite>(sprite);
        r.color = color;
        return r;
    }
};

// A 20-pixel sprite at 100 pixels per unit, scaled 5: one world unit square.
struct Placement {
    const char* name;
    Vec2 camera;
    float size;
    Vec2 sprite;
    int x, y;  // expected centre pixel, from the top-left
    int half;  // half the sprite's size in pixels
};

// The expected centre is x = 100 + (sprite.x - camera.x) * 50 / size and y = 50 - (sprite.y -
// camera.y) * 50 / size. "Zoomed in" gives 100 + 3 * 20 = 160 and 50 + 1 * 20 = 70, with the half
// size doubled to 10.
TEST_F(Sprites, LandsOnTheExpectedPixelForTheCameraSizeAndPosition) {
    const Placement cases[] = {
        {"centred", {0, 0}, 5, {0, 0}, 100, 50, 5},
        {"camera moved with the sprite", {2, 1}, 5, {2, 1}, 100, 50, 5},
        {"right and down", {0, 0}, 5, {3, -1}, 130, 60, 5},
        {"zoomed in", {0, 0}, 2.5f, {3, -1}, 160, 70, 10},
        {"camera off to the left", {-4, 0}, 5, {0, 2}, 140, 30, 5},
    };
    // One camera and one sprite serve all rows, so each pass has to set position and size again.
    Camera& cam = MakeCamera({}, 5);
    SpriteRenderer& s = MakeSprite("sprites/white.png", {}, 5);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        cam.transform().SetPosition({c.camera.x, c.camera.y, -10});
        cam.orthographicSize = c.size;
        s.transform().SetPosition({c.sprite.x, c.sprite.y, 0});
        Draw();
        EXPECT_PIXEL(At(c.x, c.y), kWhite);
        // A centred sprite covers pixels 95 to 104. The samples at 96 and 103 are one pixel
        // inside, those at 93 and 106 leave one pixel free outside, so edge rounding cannot upset
        // them.
        EXPECT_PIXEL(At(c.x - c.half + 1, c.y - c.half + 1), kWhite);
        EXPECT_PIXEL(At(c.x + c.half - 2, c.y + c.half - 2), kWhite);
        EXPECT_PIXEL(At(c.x - c.half - 2, c.y), kBlack);
        EXPECT_PIXEL(At(c.x + c.half + 1, c.y), kBlack);
        EXPECT_PIXEL(At(c.x, c.y - c.half - 2), kBlack);
    }
}

TEST_F(Sprites, SceneFileSpriteUsesItsColourAndPosition) {
    // No camera is made here; the one that draws comes with the scene file.
    ASSERT_TRUE(engine.LoadSceneNow(Fixture("world.json"), LoadSceneMode::Single));
    Draw();
    EXPECT_PIXEL(At(130, 60), kYellow);
    EXPECT_PIXEL(At(100, 50), kBlack);
}

TEST_F(Sprites, SidecarGivesPixelsPerUnitAndPivot) {
    MakeCamera({}, 5);
    MakeSprite("sprites/corner.png", {}, 1);  // 20 px at 10 px/unit = 2 units = 20 output px, from its corner
    Draw();
    // With its pivot in the corner the sprite fills x 100 to 119 and y 30 to 49, right of and
    // above the centre. A centred pivot would light (98, 49) instead.
    EXPECT_PIXEL(At(101, 49), kGreen);
    EXPECT_PIXEL(At(118, 31), kGreen);
    EXPECT_PIXEL(At(98, 49), kBlack);
    EXPECT_PIXEL(At(101, 52), kBlack);
    EXPECT_PIXEL(At(122, 40), kBlack);
}

TEST_F(Sprites, ColourAlphaAndSortingOrder) {
    struct Case {
        const char* name;
        Color color;
        Pixel want;
    } cases[] = {
        {"opaque tint", {0, 1, 0, 1}, kGreen},
        {"half alpha over black", {1, 0, 0, 0.5f}, {128, 0, 0, 255}},
        {"invisible", {1, 1, 1, 0}, kBlack},
    };
    MakeCamera({}, 5);
    SpriteRenderer& s = MakeSprite("sprites/white.png", {}, 5);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        s.color = c.color;
        Draw();
        // Half of red 255 over black is 127.5, which the tolerance of 3 lets match 128.
        EXPECT_PIXEL(At(100, 50), c.want);
    }
    // A higher sorting order draws on top whatever the creation order.
    s.color = {1, 0, 0, 1};
    s.sortingOrder = 2;
    // Created last but given the lower order, so red on top shows that sorting order beats
    // creation order.
    SpriteRenderer& below = MakeSprite("sprites/white.png", {}, 5, {0, 0, 1, 1});
    below.sortingOrder = 1;
    Draw();
    EXPECT_PIXEL(At(100, 50), kRed);
    below.sortingOrder = 3;
    Draw();
    EXPECT_PIXEL(At(100, 50), kBlue);
    below.SetEnabled(false);
    Draw();
    EXPECT_PIXEL(At(100, 50), kRed);
}

TEST_F(Sprites, RotationAndFlipTurnThePicture) {
    // 40 x 20 px (red left half, blue right half) scaled 5 at 100 px/unit: 2 x 1 units = 20 x 10 px.
    struct Case {
        const char* name;
        float degrees;
        bool flipX;
        Pixel left, right, up, down;  // 6 px from the centre
    } cases[] = {
        {"upright", 0, false, kRed, kBlue, kBlack, kBlack},
        {"quarter turn counter-clockwise", 90, false, kBlack, kBlack, kBlue, kRed},
        {"quarter turn clockwise", -90, false, kBlack, kBlack, kRed, kBlue},
        {"half turn", 180, false, kBlue, kRed, kBlack, kBlack},
        {"flipped", 0, true, kBlue, kRed, kBlack, kBlack},
    };
    MakeCamera({}, 5);
    SpriteRenderer& s = MakeSprite("sprites/halves.png", {}, 5);
    // Upright, the picture covers x 90 to 109 and y 45 to 54; after a quarter turn, x 95 to 104
    // and y 40 to 59. Each sample therefore lies inside one of the two shapes and outside the
    // other.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        s.transform().SetRotation(c.degrees);
        s.flipX = c.flipX;
        Draw();
        EXPECT_PIXEL(At(94, 50), c.left);
        EXPECT_PIXEL(At(105, 50), c.right);
        EXPECT_PIXEL(At(100, 43), c.up);
        EXPECT_PIXEL(At(100, 56), c.down);
    }
}

TEST_F(Sprites, ParentRotationAndScaleCarryOver) {
    MakeCamera({}, 5);
    SceneObject& parent = SceneObject::Create("Parent");
    parent.transform().SetLocalScale({2, 2, 1});
    parent.transform().SetRotation(90);
    SpriteRenderer& s = MakeSprite("sprites/halves.png", {}, 2.5f);
    // Scale 2.5 under a parent of 2 makes 5, and the parent's 90 degrees make this the quarter
    // turn of the test above. At 2.5 alone the picture would end 5 pixels from the centre and both
    // samples would be black.
    s.transform().SetParent(&parent.transform(), false);
    s.transform().SetLocalPosition({0, 0, 0});
    Draw();
    EXPECT_PIXEL(At(100, 43), kBlue);
    EXPECT_PIXEL(At(100, 56), kRed);
}

TEST_F(Sprites, MissingSpriteDrawsMagentaAndLogsOneError) {
    MakeCamera({}, 5);
    MakeSprite("sprites/nowhere.png", {}, 1);
    // The second use of the same missing path must not log again, hence the single error expected
    // below.
    MakeSprite("sprites/nowhere.png", {5, 0}, 1);
    Draw();
    EXPECT_PIXEL(At(103, 50), kMagenta);  // the placeholder is 1 unit wide, crossed by dark diagonals
    EXPECT_PIXEL(At(153, 50), kMagenta);
    // The centre is where the dark diagonals cross; the other samples sit 3 pixels to the side to
    // miss them.
    EXPECT_PIXEL(At(100, 50), (Pixel{40, 0, 40, 255}));
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("sprites/nowhere.png"));
}

TEST_F(Sprites, BrokenSidecarFallsBackToDefaultsWithAnError) {
    Ref<Sprite> s = Assets::Load<Sprite>("bad/badsidecar.png");
    ASSERT_TRUE(s);
    // The bad value is replaced by the default and the sprite stays usable, while the error names
    // both the sidecar and the field.
    EXPECT_EQ(s->pixelsPerUnit, 100);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("badsidecar.png.json"));
    EXPECT_TRUE(log.Contains("pixelsPerUnit"));
}

TEST_F(Sprites, MaterialTintsAndWipesAWorldSprite) {
    MakeCamera({}, 5);
    SpriteRenderer& s = MakeSprite("sprites/white.png", {}, 5);
    s.material = Material::Create(Material::Look::Wipe, {0, 1, 0, 1});
    // At 0.5 the left half, pixels 95 to 99, shows in the material's green, and the right half
    // stays background.
    s.material->SetFloat("_LerpSlider", 0.5f);
    Draw();
    EXPECT_PIXEL(At(97, 50), kGreen);
    EXPECT_PIXEL(At(103, 50), kBlack);
}

TEST_F(Sprites, NothingDrawsWithoutACamera) {
    MakeSprite("sprites/white.png", {}, 5);
    Draw();
    EXPECT_PIXEL(At(100, 50), kBlack);
}

}  // namespace
