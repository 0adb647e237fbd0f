#pragma once
// The skills arena fixture (tests/fixtures/game/skills/arena.json): the ball with its skill objects,
// skill buttons, speed text, trail and fireball, a shooter kind (1), the enemy-introduction popup and
// every singleton the combat rule reaches. Enemies do not steer; nothing spawns by itself.
#include <unistd.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/runtime/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/data/Assets.h"
#include "engine/physics/RigidBody2D.h"
#include "game/control/ObjectPooling.h"
#include "game/enemy/Enemy.h"
#include "game/player/Player.h"

namespace skills {

/// Sound clips played, read back from the run's trace.
class SoundLog {
public:
    SoundLog() {
        path_ = (std::filesystem::temp_directory_path() /
                 ("quorvel-skills-" + std::to_string(::getpid()) + "-" + std::to_string(reinterpret_cast<uintptr_t>(this)) + ".jsonl"))
                    .string();
        engine::Trace::Open(path_);
    }
    ~SoundLog() {
        engine::Trace::Close();
        std::filesystem::remove(path_);
    }
    /// Clips played since the start, in order.
    std::vector<std::string> Clips() {
        engine::Trace::Close();
        std::vector<std::string> clips;
        std::ifstream in(path_);
        for (std::string line; std::getline(in, line);) {
            if (line.empty()) continue;
            auto e = nlohmann::json::parse(line);
            if (e["event"] == "sound") clips.push_back(e["clip"].get<std::string>());
        }
        engine::Trace::Open(path_);  // appends from here on
        return clips;
    }

private:
    std::string path_;
};

class Arena : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60;

    void SetUp() override {
        engine::Log::SetEcho(false);
        static bool searchDir = [] {
            engine::Assets::AddSearchDir(QUORVEL_FIXTURE_DIR);
            return true;
        }();
        (void)searchDir;
        ASSERT_TRUE(engine.LoadSceneNow(std::string(QUORVEL_FIXTURE_DIR) + "/game/skills/arena.json",
                                        engine::LoadSceneMode::Single));
        if (StartAtOnce()) {
            engine.Frame(kFrame);  // Start: the ball registers with 10 hit points
            ASSERT_TRUE(Player::GetInstance());
        }
    }
    /// False: the test runs the first frame itself.
    virtual bool StartAtOnce() const { return true; }

    void Frames(int n, float dt = kFrame) {
        for (int k = 0; k < n; ++k) engine.Frame(dt);
    }
    void Seconds(double s, float dt = kFrame) { Frames(static_cast<int>(s / dt + 0.5), dt); }

    /// Any object of the loaded scenes by name, switched-off ones included.
    engine::SceneObject& Find(const std::string& name) {
        for (auto* scene : engine.LoadedScenes())
            for (auto& obj : scene->Objects())
                if (obj->name == name && obj->IsAlive()) return *obj;
        throw std::runtime_error("no object " + name);
    }
    int Count(const std::string& name) {
        int n = 0;
        for (auto* scene : engine.LoadedScenes())
            for (auto& obj : scene->Objects())
                if (obj->name == name && obj->IsAlive()) ++n;
        return n;
    }
    template <class T>
    T& Get(const std::string& name) {
        T* c = Find(name).GetComponent<T>();
        if (!c) throw std::runtime_error(name + " has no such component");
        return *c;
    }
    engine::SceneObject& Ball() { return Find("Ball"); }
    engine::RigidBody2D& BallBody() { return Get<engine::RigidBody2D>("Ball"); }
    int Hp() { return Player::GetInstance()->GetPlayerHp(); }

    /// A pooled copy of `kind`, placed and switched on.
    engine::SceneObject& Spawn(int kind, engine::Vec3 at) {
        engine::SceneObject& copy = ObjectPooling::GetObject(kind);
        copy.transform().SetPosition(at);
        copy.SetActive(true);
        return copy;
    }

    SoundLog sounds;
    engine::LogCapture log;
    engine::Engine engine;
};

}  // namespace skills
