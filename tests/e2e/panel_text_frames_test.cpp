// The game's framed panels from its own scene data, at the usual display shapes: every text (the
// drawn glyphs, after line breaking, found by drawing the panel with and without the text) and
// every button, toggle and picture on a panel lies inside the panel's inner frame line with a
// margin. The frame line is read from the panel art's recipe; the panel art is stretched over its
// rectangle. Set QUORVEL_ART_SHOTS to a folder to keep the pictures of the panels.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include "ArtScreen.h"
#include "Display.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderSystem.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/enemy/EnemySpawner.h"

using namespace engine;

namespace {

using e2e::Display;

// Clear space between the inner frame line and anything on the panel, in canvas units.
constexpr float kMargin = 12;

/// The inner frame of a panel picture, as fractions of the picture from each edge.
struct Frame {
    float left = 0, right = 0, top = 0, bottom = 0;
};

/// Reads the frame line of the sprite `name` from the sprite recipes: its stroked rectangle with no
/// fill (the line drawn inside the rim). The inside edge of that stroke is the inner frame.
Frame InnerFrame(const std::string& name) {
    std::ifstream in(QUORVEL_ASSET_DIR "/recipes/sprites.json");
    const nlohmann::json recipes = nlohmann::json::parse(in);
    for (const auto& sprite : recipes.at("sprites")) {
        if (sprite.at("name") != name) continue;
        const float w = sprite.at("size")[0], h = sprite.at("size")[1];
        for (const auto& layer : sprite.at("layers")) {
            if (layer.value("shape", "") != "rect" || !layer.contains("stroke") || layer.contains("fill")) continue;
            const float cx = layer.value("center", nlohmann::json::array({0, 0}))[0];
            const float cy = layer.value("center", nlohmann::json::array({0, 0}))[1];
            const float sx = layer.at("size")[0], sy = layer.at("size")[1];
            const float stroke = layer.at("stroke").at("width");
            // Recipe coordinates: from the picture's centre, y up; the stroke is centred on the edge.
            Frame f;
            f.left = (w / 2 + cx - sx / 2 + stroke / 2) / w;
            f.right = (w / 2 - cx - sx / 2 + stroke / 2) / w;
            f.top = (h / 2 - cy - sy / 2 + stroke / 2) / h;
            f.bottom = (h / 2 + cy - sy / 2 + stroke / 2) / h;
            return f;
        }
    }
    throw std::runtime_error("no frame line in the recipe of " + name);
}

/// A box in picture pixels (top-left origin), inclusive; empty when right < left.
struct Box {
    float left = 1e9f, top = 1e9f, right = -1e9f, bottom = -1e9f;
    bool Empty() const { return right < left; }
};

std::string Show(const Box& b) {
    auto i = [](float v) { return std::to_string(static_cast<int>(std::lround(v))); };
    return "[" + i(b.left) + ".." + i(b.right) + ", " + i(b.top) + ".." + i(b.bottom) + "]";
}

using artscreen::Picture;

struct Case {
    const char* name;
    const char* scene;
    const char* panel;
    /// Brings the panel on the screen as the game shows it (null: it is there from the start).
    std::function<void(Engine&, SceneObject& panel)> show;
};

void RunFrames(Engine& game, int frames) {
    for (int i = 0; i < frames; ++i) game.Frame(1.0f / 60);
}

const Case kCases[] = {
    {"hint banner", "SampleScene", "HintPanel",
     [](Engine&, SceneObject& panel) {
         // At the top of its fade: the banner opaque, its text too.
         panel.GetComponent<Image>()->color.a = 1;
         panel.transform().Find("HintText")->gameObject().GetComponent<Text>()->color.a = 1;
     }},
    {"pause panel", "SampleScene", "PausePanel",
     [](Engine& game, SceneObject& panel) {
         panel.SetActive(true);
         RunFrames(game, 40);  // the reveal and the controls that follow it
     }},
    {"win plate", "SampleScene", "Plate",
     [](Engine& game, SceneObject& panel) {
         panel.transform().Parent()->gameObject().SetActive(true);
         RunFrames(game, 90);
     }},
    {"explanation panel", "MainInterface", "ExplainPanel",
     [](Engine& game, SceneObject& panel) {
         panel.SetActive(true);
         RunFrames(game, 80);  // the wipe and the button that follows it
     }},
    {"menu buttons", "MainInterface", "MenuButtons", nullptr},
    {"enemy-introduction popup", "SampleScene", "RolePopup",
     [](Engine&, SceneObject& panel) {
         // Slid into view with the longest introduction of the game's data.
         panel.GetComponent<RectTransform>()->SetAnchoredPosition({0, -420});
         Text* ac = panel.transform().Find("EnemyAc")->gameObject().GetComponent<Text>();
         Text* details = panel.transform().Find("Details")->gameObject().GetComponent<Text>();
         ac->SetText("护甲 10~25");
         details->SetText("追踪者：紧追小球不放，每 3 秒朝你发射一颗子弹。速度不超过 20 时被它碰到会掉血——先跑起来，再回头撞碎它！");
     }},
};

class PanelFrames : public ::testing::TestWithParam<Display> {
protected:
    void Open(const std::string& scene) {
        Log::SetEcho(false);
        const Display& d = GetParam();
        game = std::make_unique<Engine>(EngineOptions{.headless = true, .screenWidth = d.width, .screenHeight = d.height});
        ASSERT_TRUE(SceneManager::LoadBuildSettings("build.json"));
        ASSERT_TRUE(game->LoadSceneNow(SceneManager::PathFor(scene), LoadSceneMode::Single));
        if (EnemySpawner::GetInstance()) EnemySpawner::GetInstance()->canSpawnEnemy = false;
        RunFrames(*game, 2);  // the game's own resolution request takes effect
    }
    void TearDown() override {
        game.reset();
        SceneManager::SetBuildScenes({});
    }
    SceneObject& Object(const std::string& name) const { return e2e::LiveObject(*game, name); }
    RenderSystem& Render() { return *game->GetSystem<RenderSystem>(); }
    Picture Take() {
        Render().Render();
        return Picture(Render().CaptureSurface());
    }
    /// A rectangle of the interface in picture pixels (top-left origin).
    Box OnPicture(const RectTransform& rt) {
        const Rect r = EventSystem::ScreenRectOf(rt);
        const float h = static_cast<float>(Render().Height());
        return {r.x, h - r.y - r.height, r.x + r.width, h - r.y};
    }
    /// Where the glyphs of `text` show: the pixels that change when it is switched off.
    Box Drawn(Text& text) {
        Picture with = Take();
        text.SetEnabled(false);
        Picture without = Take();
        text.SetEnabled(true);
        Box b;
        for (int y = 0; y < with.Height(); ++y)
            for (int x = 0; x < with.Width(); ++x) {
                const Uint8 *p = with.At(x, y), *q = without.At(x, y);
                if (std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 60) {
                    b.left = std::min(b.left, static_cast<float>(x));
                    b.right = std::max(b.right, static_cast<float>(x + 1));
                    b.top = std::min(b.top, static_cast<float>(y));
                    b.bottom = std::max(b.bottom, static_cast<float>(y + 1));
                }
            }
        return b;
    }
    void Save(const Picture& p, const std::string& name) {
        const char* dir = std::getenv("QUORVEL_ART_SHOTS");
        if (!dir || !*dir) return;
        std::filesystem::create_directories(dir);
        IMG_SavePNG(p.Surface(), (std::filesystem::path(dir) / (name + ".png")).c_str());
    }

    std::unique_ptr<Engine> game;
};

TEST_P(PanelFrames, EveryTextAndControlLiesInsideItsPanelsInnerFrame) {
    const Frame frame = InnerFrame("Panel");
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        Open(c.scene);
        SceneObject& panel = Object(c.panel);
        if (c.show) c.show(*game, panel);
        auto* image = panel.GetComponent<Image>();
        ASSERT_TRUE(image && image->sprite) << c.panel << " has no framed picture";
        ASSERT_EQ(image->sprite->path, "sprites/Panel.png") << c.panel;
        const float scale = panel.GetComponentInParent<Canvas>()->ScaleFactor();
        const Box outer = OnPicture(*panel.GetComponent<RectTransform>());
        const float w = outer.right - outer.left, h = outer.bottom - outer.top, m = kMargin * scale;
        const Box inner{outer.left + frame.left * w + m, outer.top + frame.top * h + m, outer.right - frame.right * w - m,
                        outer.bottom - frame.bottom * h - m};
        auto check = [&](const std::string& what, const Box& b) {
            if (b.Empty()) return;
            EXPECT_TRUE(b.left >= inner.left && b.right <= inner.right && b.top >= inner.top && b.bottom <= inner.bottom)
                << c.name << ": " << what << " " << Show(b) << " is not inside the inner frame less its margin "
                << Show(inner);
        };
        std::vector<Text*> texts;
        panel.GetComponentsInChildren(texts);
        for (Text* t : texts)
            if (t->IsActiveAndEnabled() && !t->GetText().empty()) check("text \"" + t->GetText() + "\"", Drawn(*t));
        std::vector<Image*> images;
        panel.GetComponentsInChildren(images);
        for (Image* i : images)
            if (i != image && i->IsActiveAndEnabled())
                check("picture " + i->gameObject().name, OnPicture(*i->GetComponent<RectTransform>()));
        Save(Take(), std::string("frame_") + GetParam().shape + "_" + c.panel);
        game.reset();
    }
}

TEST_P(PanelFrames, RevealedTextAppearsWithItsPanel) {
    struct Reveal {
        const char* scene;
        const char* panel;
        int frames;  // frames of the reveal
    };
    const Reveal reveals[] = {{"SampleScene", "PausePanel", 21}, {"MainInterface", "ExplainPanel", 50}};
    for (const Reveal& r : reveals) {
        SCOPED_TRACE(r.panel);
        Open(r.scene);
        SceneObject& panel = Object(r.panel);
        panel.SetActive(true);
        auto* image = panel.GetComponent<Image>();
        ASSERT_TRUE(image && image->material);
        std::vector<Text*> texts;
        panel.GetComponentsInChildren(texts);
        int checked = 0;
        for (int frame = 0; frame < r.frames; frame += 3) {
            // The part of the panel that shows now, in picture pixels, with a pixel of slack.
            const Box outer = OnPicture(*panel.GetComponent<RectTransform>());
            const Rect part = image->material->VisiblePart();
            const float w = outer.right - outer.left, h = outer.bottom - outer.top;
            const Box shown{outer.left + part.x * w - 1, outer.top + (1 - part.y - part.height) * h - 1,
                            outer.left + (part.x + part.width) * w + 1, outer.top + (1 - part.y) * h + 1};
            for (Text* t : texts) {
                if (!t->IsActiveAndEnabled() || t->GetText().empty()) continue;
                const Box b = Drawn(*t);
                ++checked;
                if (b.Empty()) continue;
                EXPECT_TRUE(b.left >= shown.left && b.right <= shown.right && b.top >= shown.top && b.bottom <= shown.bottom)
                    << "frame " << frame << ": text \"" << t->GetText() << "\" shows at " << Show(b)
                    << ", outside the part of the panel drawn so far " << Show(shown);
            }
            RunFrames(*game, 3);
        }
        EXPECT_GT(checked, 0);
        game.reset();
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, PanelFrames,
                         ::testing::Values(Display{"16x9", 1920, 1080}, Display{"16x10", 1680, 1050},
                                           Display{"4x3", 1024, 768}, Display{"5x4", 1280, 1024}),
                         [](const auto& info) { return std::string(info.param.shape); });

}  // namespace
