// The game run on copies of its own data with one designer value changed: quorvel-sim from the boot
// scene with the changed file shadowed (through --assets, searched first) and a click on the start
// button, or the built-in player. A value that would make one of the game's rules endless (a skill
// that never cools down, a shake that never fades, a braking that never stops, a slide that never
// ends), or a list shorter than the indexes the game reads, refuses the scene with the usual failed
// load: one error naming the file, the object, the field and the value, a notice, the menu kept and
// status 2. Input quoted in an error is quoted short, however long it is.
#include <unistd.h>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "TraceFile.h"

namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace {

std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

/// The game's own copy of an asset: generated first, as the game resolves it, then the asset folder.
fs::path Original(const std::string& asset) {
    for (const fs::path& dir : {fs::path(QUORVEL_GENERATED_DIR), fs::path(QUORVEL_ASSET_DIR)})
        if (fs::exists(dir / asset)) return dir / asset;
    return {};
}

/// The object with `id` among a scene file's objects and their children; the file's root object
/// (a template) for an empty id.
Json* FindObject(Json& j, const std::string& id) {
    if (id.empty()) return &j;
    if (j.is_object()) {
        if (j.contains("id") && j["id"] == id) return &j;
        for (const char* list : {"objects", "children"})
            if (j.contains(list))
                for (Json& c : j[list])
                    if (Json* found = FindObject(c, id)) return found;
    }
    return nullptr;
}

const std::string kLongKey(100000, 'k');

struct Change {
    const char* name;
    const char* file;       // the asset changed
    const char* object;     // its id in the file; "" for the root object
    const char* component;  // the component changed; nullptr: `pointer` starts at the object itself
    std::string pointer;    // JSON pointer of the value, within the component
    Json value;
    int status;
    std::vector<std::string> mentions;  // all in one error line; empty: no error at all
    const char* lastScene;
    bool notice;  // a notice is shown (the failed load)
    std::vector<std::string> warned = {};  // all in one warning line; empty: not checked
};

void PrintTo(const Change& c, std::ostream* os) { *os << c.name; }

struct SimRun {
    int status = -1;
    bool signalled = false;
    std::string output;
    std::vector<std::string> errors, warnings, scenes, notices;
    int skillPresses = 0;
};

fs::path CaseDir(const std::string& name) {
    return fs::path(::testing::TempDir()) / ("quorvel_rule_" + name + "_" + std::to_string(::getpid()));
}

// Writes the changed copy, runs the game on it and reads its trace.
SimRun RunChanged(const Change& c, const std::string& options) {
    const fs::path dir = CaseDir(c.name);
    fs::remove_all(dir);
    fs::create_directories(dir / "assets" / fs::path(c.file).parent_path());
    const fs::path original = Original(c.file);
    EXPECT_FALSE(original.empty()) << "the game has no " << c.file;
    Json data = Json::parse(Read(original));
    Json* object = FindObject(data, c.object);
    EXPECT_NE(object, nullptr) << "no object " << c.object << " in " << c.file;
    if (!object) return {};
    Json* target = object;
    if (c.component) {
        target = nullptr;
        for (Json& comp : (*object)["components"])
            if (comp["type"] == c.component) target = &comp;
        EXPECT_NE(target, nullptr) << "no " << c.component << " on " << c.object;
        if (!target) return {};
    }
    (*target)[Json::json_pointer(c.pointer)] = c.value;
    std::ofstream(dir / "assets" / c.file, std::ios::binary) << data.dump(1);
    std::ofstream(dir / "input.jsonl") << "{\"t\":2.5,\"click\":{\"object\":\"StartButton\"}}\n";

    const fs::path trace = dir / "trace.jsonl", out = dir / "out.txt";
    const std::string cmd = std::string(QUORVEL_SIM) + " --assets " + (dir / "assets").string() + " --trace " +
                            trace.string() + " " + options + " > " + out.string() + " 2>&1";
    const std::string input = (dir / "input.jsonl").string();
    SimRun r;
    const int status = std::system((cmd + (options.find("--bot") == std::string::npos ? " --input " + input : "")).c_str());
    r.signalled = WIFSIGNALED(status);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.output = Read(out);
    for (const Json& j : ReadTrace(trace)) {
        if (j["event"] == "scene") r.scenes.push_back(j["name"]);
        if (j["event"] == "notice") r.notices.push_back(j["text"]);
        if (j["event"] == "log" && j["level"] == "error") r.errors.push_back(j["text"]);
        if (j["event"] == "log" && j["level"] == "warning") r.warnings.push_back(j["text"]);
        if (j["event"] == "bot" && j["action"] == "skill") ++r.skillPresses;
    }
    return r;
}

bool OneLineHasAll(const std::vector<std::string>& lines, const std::vector<std::string>& marks) {
    for (const std::string& line : lines) {
        bool all = true;
        for (const std::string& m : marks) all = all && line.find(m) != std::string::npos;
        if (all) return true;
    }
    return false;
}

std::string Listed(const std::vector<std::string>& lines) {
    std::string s;
    for (const std::string& l : lines) s += "\n  " + l.substr(0, 400);
    return s;
}

class GameRuleFault : public ::testing::TestWithParam<Change> {};

TEST_P(GameRuleFault, IsRefusedOrQuotedShortAndTheRunEndsCleanly) {
    const Change& c = GetParam();
    SimRun r = RunChanged(c, "--duration 6");
    ASSERT_FALSE(r.signalled) << r.output.substr(0, 2000);
    EXPECT_EQ(r.output.find("Sanitizer"), std::string::npos) << r.output.substr(0, 2000);
    EXPECT_EQ(r.output.find("runtime error"), std::string::npos) << r.output.substr(0, 2000);
    EXPECT_EQ(r.status, c.status) << r.output.substr(0, 2000);
    if (c.mentions.empty()) {
        EXPECT_TRUE(r.errors.empty()) << Listed(r.errors);
    } else {
        EXPECT_TRUE(OneLineHasAll(r.errors, c.mentions)) << "errors:" << Listed(r.errors);
    }
    EXPECT_EQ(!r.notices.empty(), c.notice) << "notices:" << Listed(r.notices);
    if (!c.warned.empty()) {
        EXPECT_TRUE(OneLineHasAll(r.warnings, c.warned)) << "warnings:" << Listed(r.warnings);
    }
    EXPECT_EQ(r.scenes.empty() ? "" : r.scenes.back(), c.lastScene);
    // However long the changed input, what the run writes stays small.
    EXPECT_LT(r.output.size(), 20000u) << r.output.substr(0, 2000);
    for (const auto* lines : {&r.errors, &r.warnings, &r.notices})
        for (const std::string& line : *lines) EXPECT_LT(line.size(), 2000u) << line.substr(0, 400);
}

const char* kSkills = "scenes/SampleScene/skills.json";
const char* kCore = "scenes/SampleScene/core.json";
const char* kSkillsPlace = "scenes/SampleScene/skills.json, object \"skills.ui\", field 'SkillednessUI.";
const char* kCorePlace = "scenes/SampleScene/core.json, object ";

INSTANTIATE_TEST_SUITE_P(
    Values, GameRuleFault,
    ::testing::Values(
        // Values that would make a rule endless.
        Change{"NegativeCoolDown", kSkills, "skills.ui", "SkillednessUI", "/skillednessStruct/1/CD", -5, 2,
               {kSkillsPlace, "skillednessStruct[1].CD'", "-5 is below 0", "cooling for good"}, "MainInterface", true},
        Change{"NegativeSkillDuration", kSkills, "skills.ui", "SkillednessUI", "/skillednessStruct/2/timeOfDuration", -1,
               2, {kSkillsPlace, "skillednessStruct[2].timeOfDuration'", "-1 is below 0"}, "MainInterface", true},
        Change{"ShakeThatNeverFades", kCore, "core.cmv", "CameraSaker", "/_shakeDevreaseAmount", 0, 2,
               {kCorePlace, "\"core.cmv\"", "field 'CameraSaker._shakeDevreaseAmount'", "0 is not above 0"},
               "MainInterface", true},
        Change{"BrakingThatNeverStops", kCore, "core.enemy3", "EnemyMove", "/damping", -0.3, 2,
               {kCorePlace, "\"core.enemy3\"", "field 'EnemyMove.damping'", "-0.3 is not above 0"}, "MainInterface",
               true},
        Change{"SlideThatNeverEnds", "scenes/SampleScene/combat.json", "combat.spawner", "EnemySpawner", "/moveCount",
               2000000000, 2,
               {"scenes/SampleScene/combat.json", "field 'EnemySpawner.moveCount'", "2000000000 is outside 0 to 10000"},
               "MainInterface", true},
        // Lists shorter than the indexes the game reads.
        Change{"NoEndPanels", kCore, "core.game", "GameController", "/UI", Json::array(), 2,
               {kCorePlace, "\"core.game\"", "field 'GameController.UI'", "needs 2 entries", "has 0"}, "MainInterface",
               true},
        Change{"EmptyGameOverPanel", kCore, "core.game", "GameController", "/UI/1", nullptr, 2,
               {kCorePlace, "field 'GameController.UI'", "index 1 is empty"}, "MainInterface", true},
        Change{"OneSkillSlot", kSkills, "skills.ui", "SkillednessUI", "/skillednessStruct",
               Json::array({Json{{"name", "护盾"}, {"timeOfDuration", 8}, {"CD", 15}}}), 2,
               {kSkillsPlace, "skillednessStruct'", "needs 3 entries", "has 1"}, "MainInterface", true},
        Change{"TwoSkillObjects", kSkills, "skills.ui", "SkillednessUI", "/skillednessPreform",
               Json::array({Json{{"ref", "skills.amulet"}}, Json{{"ref", "core.ball"}}}), 2,
               {kSkillsPlace, "skillednessPreform'", "needs 3 entries", "has 2"}, "MainInterface", true},
        // The pool takes lists of any length; the game goes on and the build's fault names the entry.
        Change{"FiveEnemyKinds", kCore, "core.pool", "ObjectPooling", "/enemyPrefab/5", nullptr, 0,
               {"ObjectPooling on 'ObjectPooling', field 'enemyPrefab': index 5 is empty"}, "SampleScene", false},
        // The menu's hover marker with two rows: a warning, and the menu and the game go on.
        Change{"TwoMenuRows", "scenes/MainInterface.json", "menu.buttons", "ButtonBg", "/buttonTransforms",
               Json::array({Json{{"ref", "menu.explainButton"}}, Json{{"ref", "menu.startButton"}}}), 0, {}, "SampleScene",
               false,
               {"scenes/MainInterface.json, object \"menu.buttons\", field 'ButtonBg.buttonTransforms'",
                "needs 3 entries", "has 2"}},
        // A 100 KB key: the error quotes it short.
        Change{"LongKeyInEnemyRecord", "templates/enemies/Enemy2.json", "", "Enemy", "/" + kLongKey, 1, 2,
               {"templates/enemies/Enemy2.json", "field 'Enemy.kkkk", "(100000 bytes)", "unknown field"},
               "MainInterface", true},
        Change{"LongKeyInPhysicsMaterial", "templates/core/BallSurface.physics.json", "", nullptr, "/" + kLongKey, 0.2,
               0, {"templates/core/BallSurface.physics.json", "unknown field 'kkkk", "(100000 bytes)"}, "SampleScene",
               false},
        Change{"LongBodyType", "templates/enemies/Enemy1.json", "", "RigidBody2D", "/bodyType", kLongKey, 2,
               {"templates/enemies/Enemy1.json", "field 'RigidBody2D.bodyType'", "(100002 bytes)"}, "MainInterface",
               true}),
    [](const auto& info) { return std::string(info.param.name); });

// A cool-down of 0 is a rule that ends at once: the slots are ready again 0.2 s after a press, and
// the built-in player, who presses only ready slots, presses far more often than with the game's own.
TEST(GameRuleBounds, ACoolDownOfZeroKeepsTheSkillsReadyInABotGame) {
    Change shipped{"ShippedCoolDown", kSkills, "skills.ui", "SkillednessUI", "/skillednessStruct/0/CD", 15, 0, {},
                   "SampleScene", false};
    Change zero = shipped;
    zero.name = "ZeroCoolDown";
    zero.value = 0;
    const SimRun a = RunChanged(shipped, "--bot --seed 1 --duration 90");
    const SimRun b = RunChanged(zero, "--bot --seed 1 --duration 90");
    for (const SimRun* r : {&a, &b}) {
        EXPECT_EQ(r->status, 0) << r->output.substr(0, 2000);
        EXPECT_TRUE(r->errors.empty()) << Listed(r->errors);
        EXPECT_EQ(r->scenes.empty() ? "" : r->scenes.back(), "SampleScene");
    }
    EXPECT_GT(a.skillPresses, 0);
    EXPECT_GT(b.skillPresses, a.skillPresses + 5) << a.skillPresses << " presses with the game's cool-down";
}

}  // namespace
