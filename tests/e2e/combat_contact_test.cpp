// The road of one contact, end to end: quorvel-sim drives the ball of a small fixture scene (one
// standing enemy of each kind and a boss) through timed key presses; its trace shows what the
// contacts did, and the same input replayed in process shows the texts and hit points.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/runtime/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/RunOptions.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/enemy/BossEnemy.h"
#include "game/enemy/Enemy.h"
#include "game/player/Player.h"

using namespace engine;

namespace {

namespace fs = std::filesystem;

const std::string kScene = std::string(QUORVEL_FIXTURE_DIR) + "/game/combat/contact.json";

fs::path WriteInput(const std::string& name, const std::vector<std::string>& events) {
    fs::path file = fs::temp_directory_path() / ("quorvel_combat_" + name + ".jsonl");
    std::ofstream out(file);
    for (auto& e : events) out << e << "\n";
    return file;
}

std::vector<nlohmann::json> RunSim(const fs::path& input, double seconds) {
    fs::path trace = fs::temp_directory_path() / (input.stem().string() + "_trace.jsonl");
    std::string command = std::string(QUORVEL_SIM) + " --scene " + kScene + " --input " + input.string() +
                          " --duration " + std::to_string(seconds) + " --trace " + trace.string() + " 2>/dev/null";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    std::vector<nlohmann::json> lines;
    std::ifstream in(trace);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.push_back(nlohmann::json::parse(line));
    fs::remove(trace);
    return lines;
}

/// The frames of the trace's events of one kind, e.g. Frames(t, "sound", "clip", "EnemyHit").
std::vector<long> Frames(const std::vector<nlohmann::json>& trace, const char* event, const char* key,
                         const std::string& value) {
    std::vector<long> frames;
    for (auto& l : trace)
        if (l["event"] == event && l.contains(key) && l[key] == value) frames.push_back(l["frame"].get<long>());
    return frames;
}

void ExpectNoErrors(const std::vector<nlohmann::json>& trace) {
    for (auto& l : trace) {
        if (l["event"] == "log") {
            EXPECT_NE(l["level"], "error") << l["text"];
        }
    }
}

/// Replays the same input in process and hands the loaded scene to `check` at the end.
template <class Check>
void Replay(const fs::path& input, double seconds, Check check) {
    Log::SetEcho(false);
    RunOptions::Get().inputFile = input.string();
    Random::Seed(1);  // as quorvel-sim does
    {
        Engine engine({.headless = true});
        ASSERT_TRUE(engine.LoadSceneNow(kScene, LoadSceneMode::Single));
        engine.RunFor(seconds, 1.0f / 60);
        check();
    }
    RunOptions::Get().inputFile.clear();
}

/// An object of the loaded scenes by name, switched on or not.
SceneObject* FindAny(const std::string& name) {
    for (Scene* scene : Engine::Get().LoadedScenes())
        for (auto& o : scene->Objects())
            if (o->name == name) return o.get();
    return nullptr;
}

std::string TextOf(const std::string& object) {
    SceneObject* o = FindAny(object);
    return o ? o->GetComponent<Text>()->text : "(missing)";
}

}  // namespace

TEST(CombatContact, AWeakEnemyRammedAtSpeedIsKilledAndCounted) {
    fs::path input = WriteInput("ram", {R"({"t":0.0,"key":"a","down":true})"});
    auto trace = RunSim(input, 2.0);
    ExpectNoErrors(trace);
    auto hit = Frames(trace, "sound", "clip", "EnemyHit");
    ASSERT_EQ(hit.size(), 1u);
    EXPECT_EQ(Frames(trace, "deactivate", "object", "Kind0"), hit);
    EXPECT_EQ(Frames(trace, "activate", "object", "KillEffect(Clone)"), hit);
    EXPECT_TRUE(Frames(trace, "sound", "clip", "PlayerHit").empty());

    Replay(input, 2.0, [] {
        SceneObject* kind0 = FindAny("Kind0");
        ASSERT_NE(kind0, nullptr);
        EXPECT_FALSE(kind0->activeSelf());
        EXPECT_EQ(TextOf("KillCountText"), std::to_string(kind0->GetComponent<Enemy>()->grade));
        EXPECT_EQ(Player::GetInstance()->GetPlayerHp(), 10);
        EXPECT_EQ(Player::GetInstance()->i, 1);  // the first counted kill applies level 1
    });
    fs::remove(input);
}

TEST(CombatContact, ASlowTouchOfArmourTwentyCostsAHitPoint) {
    fs::path input = WriteInput("touch", {R"({"t":0.0,"key":"s","down":true})", R"({"t":0.3,"key":"s","down":false})"});
    auto trace = RunSim(input, 1.6);
    ExpectNoErrors(trace);
    auto hit = Frames(trace, "sound", "clip", "PlayerHit");
    ASSERT_EQ(hit.size(), 1u);
    EXPECT_EQ(Frames(trace, "activate", "object", "CollisionEffect(Clone)"), hit);
    EXPECT_TRUE(Frames(trace, "deactivate", "object", "Kind4").empty());
    EXPECT_TRUE(Frames(trace, "sound", "clip", "EnemyHit").empty());

    Replay(input, 1.6, [] {
        EXPECT_EQ(Player::GetInstance()->GetPlayerHp(), 9);
        EXPECT_EQ(TextOf("HpText"), "9");
        EXPECT_EQ(TextOf("KillCountText"), "0");
    });
    fs::remove(input);
}

TEST(CombatContact, HittingTheBossToZeroShowsTheWinPanel) {
    fs::path input = WriteInput("boss", {R"({"t":0.0,"key":"d","down":true})"});
    auto trace = RunSim(input, 2.5);
    ExpectNoErrors(trace);
    auto won = Frames(trace, "log", "text", "GameWin");
    ASSERT_EQ(won.size(), 1u);
    EXPECT_EQ(Frames(trace, "activate", "object", "WinPanel"), won);
    EXPECT_TRUE(Frames(trace, "sound", "clip", "BossHit").empty());

    Replay(input, 2.5, [] {
        SceneObject* boss = SceneObject::Find("Boss");
        ASSERT_NE(boss, nullptr);
        // Never given hit points, the boss goes from 0 to -1 at the first hit.
        EXPECT_EQ(boss->GetComponent<BossEnemy>()->GetHp(), -1);
        EXPECT_EQ(TextOf("BossHpText"), "-1");
        EXPECT_TRUE(FindAny("WinPanel")->activeSelf());
        EXPECT_EQ(Player::GetInstance()->GetPlayerHp(), 10);
    });
    fs::remove(input);
}
