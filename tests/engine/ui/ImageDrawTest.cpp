/*
 * Draws images on a canvas and compares single pixels with the expected colours, covering fills,
 * materials, draw order, scaling and rotation. Most tests place one centred image on a canvas
 * whose reference size equals the 200 x 100 screen, so canvas units are pixels. Properties take
 * effect at the next draw, so each change is followed by a draw before pixels are read. Sample
 * points lie a little inside or outside an edge, not on it.
 */
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/DrawTestSupport.h"
#include "engine/render/Material.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

using namespace engine;
using namespace drawtest;

namespace {

class Images : public DrawTest {
protected:
    void SetUp() override {
        DrawTest::SetUp();
        SceneObject& c = SceneObject::Create("Canvas");
        canvas = &c.AddComponent<Canvas>();
        canvas->referenceResolution = {200, 100};
        // Zero matches the width, so the scale is 200 / 200 = 1 until a test changes the reference
        // resolution.
        canvas->matchWidthOrHeight = 0;
    }
    // An image covering the screen rectangle x 50..150, y 25..75 (top-left origin).
    Image& MakeImage(Color color, const std::string& name = "Image") {
        // No position is set, so the rectangle is centred on the canvas: 100 - 50 = 50 to 150
        // across and 50 - 25 = 25 to 75 down.
        SceneObject& o = SceneObject::Create(name, &canvas->transform());
        auto& rt = o.AddComponent<RectTransform>();
        rt.sizeDelta = {100, 50};
        auto& img = o.AddComponent<Image>();
        img.color = color;
        return img;
    }
    Canvas* canvas = nullptr;
};

TEST_F(Images, PlainImageCoversItsRectangleWithColourAndAlpha) {
    Image& img = MakeImage({0, 1, 0, 1});
    Draw();
    EXPECT_PIXEL(At(51, 26), kGreen);
    EXPECT_PIXEL(At(148, 73), kGreen);
    EXPECT_PIXEL(At(48, 50), kBlack);
    EXPECT_PIXEL(At(100, 77), kBlack);
    img.SetAlpha(0.5f);
    Draw();
    // Half of full green over black is 0.5 x 255 = 127.5, which rounds to 128; the target itself
    // stays opaque.
    EXPECT_PIXEL(At(100, 50), (Pixel{0, 128, 0, 255}));
}

// Samples the middle of each quarter of the rectangle, which tells the directions apart. The
// origin number depends on the method: 0 means left, then bottom, then bottom again for the radial
// fill, where 2 is the top. Clockwise from the top, half a turn covers the right side; from the
// bottom it covers the left.
TEST_F(Images, FilledImageAtHalfShowsHalf) {
    struct Case {
        const char* name;
        Image::FillMethod method;
        int origin;
        Pixel topLeft, topRight, bottomLeft, bottomRight;  // quarter points of the rectangle
    } cases[] = {
        {"horizontal from the left", Image::FillMethod::Horizontal, 0, kWhite, kBlack, kWhite, kBlack},
        {"horizontal from the right", Image::FillMethod::Horizontal, 1, kBlack, kWhite, kBlack, kWhite},
        {"vertical from the bottom", Image::FillMethod::Vertical, 0, kBlack, kBlack, kWhite, kWhite},
        {"vertical from the top", Image::FillMethod::Vertical, 1, kWhite, kWhite, kBlack, kBlack},
        {"radial from the top, clockwise", Image::FillMethod::Radial360, 2, kBlack, kWhite, kBlack, kWhite},
        {"radial from the bottom, clockwise", Image::FillMethod::Radial360, 0, kWhite, kBlack, kWhite, kBlack},
    };
    Image& img = MakeImage({1, 1, 1, 1});
    img.imageType = Image::Type::Filled;
    img.fillAmount = 0.5f;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        img.fillMethod = c.method;
        img.fillOrigin = c.origin;
        Draw();
        EXPECT_PIXEL(At(75, 37), c.topLeft);
        EXPECT_PIXEL(At(125, 37), c.topRight);
        EXPECT_PIXEL(At(75, 62), c.bottomLeft);
        EXPECT_PIXEL(At(125, 62), c.bottomRight);
    }
}

// At 0 even the centre must stay empty, and at 1 the fill must reach the corners, with no gap
// where the sweep closes.
TEST_F(Images, FillAmountEdges) {
    Image& img = MakeImage({1, 1, 1, 1});
    img.imageType = Image::Type::Filled;
    img.fillMethod = Image::FillMethod::Radial360;
    img.fillAmount = 0;
    Draw();
    EXPECT_PIXEL(At(100, 50), kBlack);
    img.fillAmount = 1;
    Draw();
    EXPECT_PIXEL(At(52, 27), kWhite);
    EXPECT_PIXEL(At(147, 72), kWhite);
    img.fillAmount = 0.25f;  // from the top clockwise: the upper-right quarter
    img.fillOrigin = 2;
    Draw();
    EXPECT_PIXEL(At(140, 30), kWhite);
    EXPECT_PIXEL(At(140, 70), kBlack);
    EXPECT_PIXEL(At(60, 30), kBlack);
}

// The image spans x 50 to 150, so at 0.5 the edge of the wipe is at x 100. The inner samples at 97
// and 103 pin it to within 3 pixels.
TEST_F(Images, WipeMaterialCoversFromNothingToEverything) {
    Image& img = MakeImage({1, 1, 1, 1});
    img.material = Assets::Load<Material>("materials/wipe.json");
    // Stops here if the material did not load, because the loop below uses it.
    ASSERT_TRUE(img.material);
    struct Case {
        float value;
        Pixel left, middleLeft, middleRight, right;
    } cases[] = {
        {0, kBlack, kBlack, kBlack, kBlack},
        {0.5f, kWhite, kWhite, kBlack, kBlack},
        {1, kWhite, kWhite, kWhite, kWhite},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        img.material->SetFloat("_LerpSlider", c.value);
        Draw();
        EXPECT_PIXEL(At(52, 50), c.left);
        EXPECT_PIXEL(At(97, 50), c.middleLeft);
        EXPECT_PIXEL(At(103, 50), c.middleRight);
        EXPECT_PIXEL(At(147, 50), c.right);
    }
}

// The float works downwards: 0.5 is halfway between hidden and shown, so the row at y 27 is
// visible while y 72 is still covered. The name passed to SetFloat has to match the material's
// spelling exactly.
TEST_F(Images, RevealMaterialUncoversAsTheFloatRunsDown) {
    Image& img = MakeImage({1, 1, 1, 1});
    img.material = Assets::Load<Material>("materials/reveal.json");  // from the top, 0.6 hidden .. 0.4 shown
    Draw();
    EXPECT_PIXEL(At(100, 27), kBlack);
    img.material->SetFloat("_Silder", 0.5f);
    Draw();
    EXPECT_PIXEL(At(100, 27), kWhite);
    EXPECT_PIXEL(At(100, 72), kBlack);
    img.material->SetFloat("_Silder", 0.4f);
    Draw();
    EXPECT_PIXEL(At(100, 72), kWhite);
}

// Both images refer to one material object, not to equal copies, so a value set through the left
// one is read back through the right one and uncovers both. The test uses only objects from the
// loaded scene, not the canvas made in SetUp.
TEST_F(Images, TwoImagesSharingAMaterialBothChange) {
    ASSERT_TRUE(engine.LoadSceneNow(Fixture("ui/shared_material.json"), LoadSceneMode::Single));
    Image* left = SceneObject::Find("Left")->GetComponent<Image>();
    Image* right = SceneObject::Find("Right")->GetComponent<Image>();
    ASSERT_TRUE(left->material);
    ASSERT_EQ(left->material, right->material);
    Draw();
    EXPECT_PIXEL(At(50, 50), kBlack);
    EXPECT_PIXEL(At(150, 50), kBlack);
    left->material->SetFloat("_LerpSlider", 1);
    EXPECT_EQ(right->material->GetFloat("_LerpSlider"), 1);
    Draw();
    EXPECT_PIXEL(At(50, 50), kRed);
    EXPECT_PIXEL(At(150, 50), kBlue);
}

// A fresh wipe material hides the image, so black turning to white shows that the image stopped
// using it. The image's reference to the destroyed material must turn false instead of dangling,
// and drawing must then go on without a material.
TEST_F(Images, DestroyedMaterialLeavesThePlainImage) {
    Image& img = MakeImage({1, 1, 1, 1});
    img.material = Material::Create(Material::Look::Wipe);
    Draw();
    EXPECT_PIXEL(At(100, 50), kBlack);
    engine::Destroy(img.material.Get());
    Draw();
    EXPECT_FALSE(img.material);
    Draw();
    EXPECT_PIXEL(At(100, 50), kWhite);
}

TEST_F(Images, CanvasesDrawOverTheWorldBySortOrderAndChildrenInHierarchyOrder) {
    Image& first = MakeImage({1, 0, 0, 1}, "First");
    MakeImage({0, 0, 1, 1}, "Second");
    Draw();
    EXPECT_PIXEL(At(100, 50), kBlue);
    // Later siblings are drawn on top, so moving the first image to the end brings its red over
    // the blue.
    first.transform().SetAsLastSibling();
    Draw();
    EXPECT_PIXEL(At(100, 50), kRed);
    SceneObject& o = SceneObject::Create("Top canvas");
    auto& top = o.AddComponent<Canvas>();
    top.referenceResolution = {200, 100};
    // Sort order is taken relative to the first canvas, one above and later one below. The green
    // square covers x 90 to 110 and y 40 to 60, so the sampled centre shows which canvas is on
    // top.
    top.sortOrder = canvas->sortOrder + 1;
    SceneObject& g = SceneObject::Create("Green", &o.transform());
    g.AddComponent<RectTransform>().sizeDelta = {20, 20};
    g.AddComponent<Image>().color = {0, 1, 0, 1};
    Draw();
    EXPECT_PIXEL(At(100, 50), kGreen);
    top.sortOrder = canvas->sortOrder - 1;
    Draw();
    EXPECT_PIXEL(At(100, 50), kRed);
}

TEST_F(Images, CanvasScalesFromItsReferenceResolution) {
    // 200 x 100 screen, reference 400 x 200 matching the width: a scale of one half.
    canvas->referenceResolution = {400, 200};
    Image& img = MakeImage({1, 1, 1, 1});
    img.rectTransform()->sizeDelta = {100, 50};
    img.rectTransform()->SetAnchoredPosition({100, 0});
    Draw();
    // Centre at 100 + 50 = 150 px, 50 x 25 px.
    EXPECT_PIXEL(At(150, 50), kWhite);
    // The scaled rectangle runs from x 125 to 175 and y 37.5 to 62.5, so 127 is inside while 122
    // and, below, y 36 are outside.
    EXPECT_PIXEL(At(127, 50), kWhite);
    EXPECT_PIXEL(At(122, 50), kBlack);
    EXPECT_PIXEL(At(150, 36), kBlack);
    EXPECT_NEAR(canvas->ScaleFactor(), 0.5f, 1e-6);
}

// Turned by 90 degrees about its centre, the 80 x 10 bar covers x 95 to 105 and y 10 to 90. The
// point at x 130 would be white without the rotation, which spanned 60 to 140.
TEST_F(Images, RotatedImageTurnsAboutItsPivot) {
    Image& img = MakeImage({1, 1, 1, 1});
    img.rectTransform()->sizeDelta = {80, 10};
    img.transform().SetLocalRotation(90);
    Draw();
    EXPECT_PIXEL(At(100, 15), kWhite);
    EXPECT_PIXEL(At(100, 85), kWhite);
    EXPECT_PIXEL(At(130, 50), kBlack);
}

}  // namespace
