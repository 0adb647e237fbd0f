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

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "e2e/ChangedGameData.h"

namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace {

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

// Writes the changed copy, runs the game on it (from the boot scene, with a click on the start
// button unless the built-in player plays) and reads its trace.
SimRun RunChanged(const Change& c, const std::string& options) {
    const bool bot = options.find("--bot") != std::string::npos;
    SimRun r = RunOnChangedCopy(
        c.name, c.file,
        [&](Json& data) {
            Json* object = FindObject(data, c.object);
            EXPECT_NE(object, nullptr) << "no object " << c.object << " in " << c.file;
            if (!object) return false;
            Json* target = c.component ? FindComponent(*object, c.component) : object;
            EXPECT_NE(target, nullptr) << "no " << c.component << " on " << c.object;
            if (!target) return false;
            (*target)[Json::json_pointer(c.pointer)] = c.value;
            return true;
        },
        bot ? options : options + " --input " + StartClick());
    EXPECT_NE(r.status, -1) << "the game has no " << c.file;
    return r;
}

class GameRuleFault : public ::testing::TestWithParam<Change> {};

TEST_P(GameRuleFault, IsRefusedOrQuotedShortAndTheRunEndsCleanly) {
    const Change& c = GetParam();
    SimRun r = RunChanged(c, "--duration 6");
    ExpectEnd(r, c.status, c.mentions, c.notice, c.warned, c.lastScene);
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
