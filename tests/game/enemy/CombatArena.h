#pragma once
// A loaded copy of the combat arena fixture: the ball, the pool of six enemy kinds, the spawner, the
// hit-point display and every singleton the combat rule reaches. Shared by the player, enemy and
// interface tests of the combat code.
#include <unistd.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/runtime/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Trace.h"
#include "engine/physics/RigidBody2D.h"
#include "engine/ui/Text.h"
#include "game/control/ObjectPooling.h"
#include "game/enemy/BossEnemy.h"
#include "game/enemy/Enemy.h"
#include "game/enemy/EnemyMove.h"
#include "game/enemy/EnemySpawner.h"
#include "game/player/Player.h"
#include "game/player/PlayerAtk.h"
#include "game/ui/PlayerHpText.h"

namespace combat {

inline std::string FixturePath(const std::string& name) {
    return std::string(QUORVEL_FIXTURE_DIR) + "/game/combat/" + name;
}

/// Records the run's trace into a temporary file; Take() returns what was written since the last take.
class TraceRecorder {
public:
    TraceRecorder() { Reopen(); }
    ~TraceRecorder() {
        engine::Trace::Close();
        std::filesystem::remove(path_);
    }
    std::vector<nlohmann::json> Take() {
        engine::Trace::Close();
        std::vector<nlohmann::json> out;
        std::ifstream in(path_);
        for (std::string line; std::getline(in, line);)
            if (!line.empty()) out.push_back(nlohmann::json::parse(line));
        Reopen();
        return out;
    }
    /// Clip names of the sounds played since the last take, in order.
    std::vector<std::string> Sounds() {
        std::vector<std::string> clips;
        for (auto& e : Take())
            if (e["event"] == "sound") clips.push_back(e["clip"].get<std::string>());
        return clips;
    }

private:
    void Reopen() {
        path_ = (std::filesystem::temp_directory_path() /
                 ("quorvel-combat-" + std::to_string(::getpid()) + "-" + std::to_string(reinterpret_cast<uintptr_t>(this)) + ".jsonl"))
                    .string();
        engine::Trace::Open(path_);
    }
    std::string path_;
};

class Arena : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetEcho(false);
        ASSERT_TRUE(engine.LoadSceneNow(FixturePath(SceneFile()), engine::LoadSceneMode::Single));
        engine.Frame(kFrame);  // Start: the ball registers with 10 hit points
        ASSERT_TRUE(Player::GetInstance());
    }
    void TearDown() override {
        if (allowErrors) return;
        for (auto& line : log.Lines())
            if (line.level == engine::LogLevel::Error) ADD_FAILURE() << "unexpected error: " << line.text;
    }
    virtual std::string SceneFile() const { return "arena.json"; }
    /// Tests that provoke faults set this; otherwise any error line fails the test.
    bool allowErrors = false;

    static constexpr float kFrame = 1.0f / 60;
    void Frames(int n) {
        for (int k = 0; k < n; ++k) engine.Frame(kFrame);
    }
    void Seconds(double s) { Frames(static_cast<int>(s * 60 + 0.5)); }

    engine::SceneObject& Find(const std::string& name) {
        engine::SceneObject* o = engine::SceneObject::Find(name);
        if (!o) {
            for (auto* scene : engine.LoadedScenes())
                for (auto& obj : scene->Objects())
                    if (obj->name == name) return *obj;
            throw std::runtime_error("no object " + name);
        }
        return *o;
    }
    engine::SceneObject& Ball() { return Find("Ball"); }
    Player& ThePlayer() { return *Player::GetInstance(); }
    PlayerAtk& Atk() { return *Ball().GetComponent<PlayerAtk>(); }
    EnemySpawner& Spawner() { return *EnemySpawner::GetInstance(); }
    PlayerHpText& HpDisplay() { return *PlayerHpText::GetPlayerHpText(); }
    std::string TextOf(const std::string& object) { return Find(object).GetComponent<engine::Text>()->text; }

    /// A pooled copy of `kind`, placed and switched on.
    engine::SceneObject& Spawn(int kind, engine::Vec3 at) {
        engine::SceneObject& copy = ObjectPooling::GetObject(kind);
        copy.transform().SetPosition(at);
        copy.SetActive(true);
        return copy;
    }
    /// Children of `parent` named `name`.
    static int CountChildren(engine::SceneObject& parent, const std::string& name) {
        int n = 0;
        for (engine::Transform* c : parent.transform().Children())
            if (c->gameObject().name == name) ++n;
        return n;
    }

    engine::LogCapture log;
    engine::Engine engine;
};

}  // namespace combat
