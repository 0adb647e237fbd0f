#pragma once
// The game scene on a headless screen, for measuring the game's art in its pictures: the real
// SampleScene with its spawner held back, a picture taken on demand, and the drawn box of any
// object found by drawing the picture with and without it. Set QUORVEL_ART_SHOTS to a folder to
// keep the pictures taken (Save) for looking at them.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/runtime/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/runtime/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/RigidBody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/VirtualCamera.h"
#include "engine/render/WorldRenderer.h"
#include "engine/ui/Canvas.h"
#include "game/enemy/EnemySpawner.h"
#include "game/player/Player.h"

namespace artscreen {

/// A captured picture (RGBA32), freed with it.
class Picture {
public:
    explicit Picture(SDL_Surface* s) : s_(s) {}
    Picture(Picture&& o) noexcept : s_(o.s_) { o.s_ = nullptr; }
    Picture& operator=(Picture&&) = delete;
    ~Picture() {
        if (s_) SDL_FreeSurface(s_);
    }
    int Width() const { return s_ ? s_->w : 0; }
    int Height() const { return s_ ? s_->h : 0; }
    /// r, g, b of a pixel, x from the left, y from the top.
    const Uint8* At(int x, int y) const {
        return static_cast<const Uint8*>(s_->pixels) + static_cast<size_t>(y) * s_->pitch + static_cast<size_t>(x) * 4;
    }
    SDL_Surface* Surface() const { return s_; }

private:
    SDL_Surface* s_ = nullptr;
};

/// A box of pixels, inclusive; empty when `right < left`.
struct Box {
    int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
    bool Empty() const { return right < left; }
    int Width() const { return Empty() ? 0 : right - left + 1; }
    int Height() const { return Empty() ? 0 : bottom - top + 1; }
    void Add(int x, int y) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
    }
};

/// Sum of the channel differences of two pixels (0..765).
inline int Difference(const Uint8* a, const Uint8* b) {
    return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
}

/// Relative luminance of an sRGB pixel (0..1).
inline double Luminance(const Uint8* p) {
    auto lin = [](Uint8 v) {
        const double c = v / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lin(p[0]) + 0.7152 * lin(p[1]) + 0.0722 * lin(p[2]);
}

/// Contrast ratio of two luminances (1..21).
inline double Contrast(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

class GameScreen : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60;

    void SetUp() override {
        engine::Log::SetEcho(false);
        engine::Random::Seed(1);
        engine_ = std::make_unique<engine::Engine>(options);
        ASSERT_TRUE(engine::SceneManager::LoadBuildSettings("build.json"));
        ASSERT_TRUE(engine_->LoadSceneNow(engine::SceneManager::PathFor("SampleScene"), engine::LoadSceneMode::Single));
        ASSERT_TRUE(EnemySpawner::GetInstance());
        EnemySpawner::GetInstance()->canSpawnEnemy = false;  // enemies come only where a test puts them
        engine_->Frame(kFrame);                              // Start; the game asks for its resolution
        engine_->Frame(kFrame);
        ball = engine::SceneObject::FindWithTag("Player");
        ASSERT_NE(ball, nullptr);
        ASSERT_TRUE(Player::GetInstance());
    }
    void TearDown() override { engine_.reset(); }

    engine::RenderSystem& Render() { return *engine_->GetSystem<engine::RenderSystem>(); }
    engine::Camera& MainCamera() { return *engine::Camera::Main(); }
    float PixelsPerUnit() { return MainCamera().PixelsPerUnit(); }

    /// Runs `seconds` of frames.
    void Run(double seconds) { engine_->RunFor(seconds, kFrame); }
    /// Switches every interface canvas on or off (the world alone is measured).
    void ShowInterface(bool on) {
        for (engine::Canvas* c : canvases_.empty() ? AllCanvases() : canvases_) c->gameObject().SetActive(on);
    }
    /// The picture as it stands now.
    Picture Take() {
        Render().Render();
        return Picture(Render().CaptureSurface());
    }
    /// Keeps a picture under QUORVEL_ART_SHOTS (when set) as NAME.png.
    void Save(const Picture& p, const std::string& name) {
        const char* dir = std::getenv("QUORVEL_ART_SHOTS");
        if (!dir || !*dir) return;
        std::filesystem::create_directories(dir);
        IMG_SavePNG(p.Surface(), (std::filesystem::path(dir) / (name + ".png")).c_str());
    }
    /// Switches the world renderers of `object` and its children on or off.
    static void ShowArt(engine::SceneObject& object, bool on) {
        std::vector<engine::WorldRenderer*> list;
        object.GetComponentsInChildren(list, true);
        for (auto* r : list) r->SetEnabled(on);
    }
    /// Where the art of `object` (with its children) shows: the pixels that change by more than
    /// `threshold` when its renderers are switched off.
    Box DrawnBox(engine::SceneObject& object, int threshold = 90) {
        Picture with = Take();
        ShowArt(object, false);
        Picture without = Take();
        ShowArt(object, true);
        Box box;
        for (int y = 0; y < with.Height(); ++y)
            for (int x = 0; x < with.Width(); ++x)
                if (Difference(with.At(x, y), without.At(x, y)) > threshold) box.Add(x, y);
        return box;
    }
    /// Where the art of `object` (with its children) covers at least `minAlpha`: drawn alone (the
    /// floor, walls, ball and speed text hidden) over a black and over a white background, the cover
    /// of a pixel is one less the share of the background that shows through.
    Box CoverBox(engine::SceneObject& object, float minAlpha = 0.5f) {
        std::vector<engine::SceneObject*> hidden;
        for (const char* name : {"Floor", "Walls", "SpeedText", "EnemyBullets", "Ball"})
            if (engine::SceneObject* o = engine::SceneObject::Find(name); o && o != &object) hidden.push_back(o);
        for (auto* o : hidden) ShowArt(*o, false);
        const engine::Color keep = MainCamera().backgroundColor;
        MainCamera().backgroundColor = {0, 0, 0, 1};
        Picture black = Take();
        MainCamera().backgroundColor = {1, 1, 1, 1};
        Picture white = Take();
        MainCamera().backgroundColor = keep;
        for (auto* o : hidden) ShowArt(*o, true);
        Box box;
        for (int y = 0; y < black.Height(); ++y)
            for (int x = 0; x < black.Width(); ++x)
                if (1.0f - static_cast<float>(Difference(black.At(x, y), white.At(x, y))) / 765.0f >= minAlpha) box.Add(x, y);
        return box;
    }
    /// Puts the camera rig (the virtual camera follows the ball after every frame) at `at` with
    /// lens `size`, and draws from there without running a frame.
    void Look(engine::Vec2 at, float size) {
        engine::SceneObject* rig = engine::SceneObject::FindWithTag("CMV Camera");
        rig->transform().SetPosition({at.x, at.y, -10});
        rig->GetComponent<engine::VirtualCamera>()->orthographicSize = size;
        MainCamera().transform().SetPosition({at.x, at.y, -10});
        MainCamera().orthographicSize = size;
    }
    /// An object of the game scene by name, switched on or off (null when there is none).
    engine::SceneObject* Named(const std::string& name) {
        for (auto& o : engine_->ActiveScene()->Objects())
            if (o->name == name) return o.get();
        return nullptr;
    }
    /// Output pixel of a world point.
    engine::Vec2 ToPixel(engine::Vec2 world) { return MainCamera().WorldToOutput(world); }

    /// The engine's options (screen size); a derived fixture may change them before SetUp.
    engine::EngineOptions options{.headless = true};
    std::unique_ptr<engine::Engine> engine_;
    engine::SceneObject* ball = nullptr;

private:
    std::vector<engine::Canvas*> AllCanvases() {
        std::vector<engine::Canvas*> out;
        for (const char* name : {"CombatCanvas", "SkillCanvas", "StickCanvas", "Canvas", "UICanvas"})
            if (engine::SceneObject* o = engine::SceneObject::Find(name))
                if (auto* c = o->GetComponent<engine::Canvas>()) out.push_back(c);
        canvases_ = out;
        return out;
    }
    std::vector<engine::Canvas*> canvases_;
};

}  // namespace artscreen
