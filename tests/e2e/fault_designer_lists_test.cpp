// Designer lists run through the game on copies of its own data. A list the game reads by index
// that the data leaves out is refused like a short one: the usual failed load, with an error naming
// the file, the object and the field, a notice, the menu kept and status 2 (a warned list is warned
// about, and the game goes on). The pool's template list, and what its templates hold, are bounded
// before the pool copies them 500 times. A game whose end panel is gone when it ends still ends:
// back at the menu, with one error naming the field and the entry.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "e2e/ChangedGameData.h"

using Json = nlohmann::json;

namespace {

const char* kCore = "scenes/SampleScene/core.json";
const char* kSkills = "scenes/SampleScene/skills.json";
const char* kMenu = "scenes/MainInterface.json";

/// An edit of one component's entry: `change(component, file)` on the component of type `type`
/// of the object `object`; the whole file is there for edits that add objects.
std::function<bool(Json&)> OnComponent(const char* object, const char* type,
                                       std::function<void(Json& component, Json& file)> change) {
    return [=](Json& file) {
        Json* o = FindObject(file, object);
        Json* c = o ? FindComponent(*o, type) : nullptr;
        EXPECT_NE(c, nullptr) << "no " << type << " on " << object;
        if (!c) return false;
        change(*c, file);
        return true;
    };
}

std::function<bool(Json&)> Without(const char* object, const char* type, const char* field) {
    return OnComponent(object, type, [=](Json& c, Json&) { c.erase(field); });
}

/// `count` references to the game's first enemy template.
Json EnemyList(int count) {
    Json list = Json::array();
    for (int i = 0; i < count; ++i) list.push_back({{"ref", "core.enemy0"}});
    return list;
}

struct Case {
    const char* name;
    const char* file;
    std::function<bool(Json&)> edit;
    int status;
    std::vector<std::string> mentions;  // all in one error line; empty: no error at all
    const char* lastScene;
    bool notice;
    std::vector<std::string> warned = {};  // all in one warning line; empty: not checked
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class DesignerList : public ::testing::TestWithParam<Case> {};

TEST_P(DesignerList, IsRefusedOrBoundedAndTheRunEndsCleanly) {
    const Case& c = GetParam();
    const SimRun r = RunOnChangedCopy(c.name, c.file, c.edit, "--duration 6 --input " + StartClick());
    ASSERT_NE(r.status, -1) << "the game has no " << c.file;
    ExpectEnd(r, c.status, c.mentions, c.notice, c.warned, c.lastScene);
}

const char* kCorePlace = "scenes/SampleScene/core.json, object ";
const char* kSkillsPlace = "scenes/SampleScene/skills.json, object \"skills.ui\", field 'SkillednessUI.";

INSTANTIATE_TEST_SUITE_P(
    Cases, DesignerList,
    ::testing::Values(
        // Lists the game reads by index, left out of the data.
        Case{"NoEndPanelList", kCore, Without("core.game", "GameController", "UI"), 2,
             {kCorePlace, "\"core.game\"", "field 'GameController.UI'", "is missing", "needs 2 entries"},
             "MainInterface", true},
        Case{"NoSkillSlotList", kSkills, Without("skills.ui", "SkillednessUI", "skillednessStruct"), 2,
             {kSkillsPlace, "skillednessStruct'", "is missing", "needs 3 entries"}, "MainInterface", true},
        Case{"NoSkillObjectList", kSkills, Without("skills.ui", "SkillednessUI", "skillednessPreform"), 2,
             {kSkillsPlace, "skillednessPreform'", "is missing", "needs 3 entries"}, "MainInterface", true},
        // The menu's hover marker: warned about; a hover names the field and the row, and the game goes on.
        Case{"NoMenuRowList", kMenu, Without("menu.buttons", "ButtonBg", "buttonTransforms"), 0,
             {"ButtonBg on 'MenuButtons', field 'buttonTransforms': index 1 is missing"}, "SampleScene", false,
             {"scenes/MainInterface.json, object \"menu.buttons\", field 'ButtonBg.buttonTransforms'", "is missing",
              "needs 3 entries"}},
        // The pool's templates, each copied 500 times when the game scene starts.
        Case{"TenThousandEnemyTemplates", kCore,
             OnComponent("core.pool", "ObjectPooling", [](Json& c, Json&) { c["enemyPrefab"] = EnemyList(10000); }), 2,
             {kCorePlace, "\"core.pool\"", "field 'ObjectPooling.enemyPrefab'", "has 10000 entries, more than 64"},
             "MainInterface", true},
        Case{"SixtyFiveEnemyTemplates", kCore,
             OnComponent("core.pool", "ObjectPooling", [](Json& c, Json&) { c["enemyPrefab"] = EnemyList(65); }), 2,
             {kCorePlace, "field 'ObjectPooling.enemyPrefab'", "has 65 entries, more than 64"}, "MainInterface", true},
        Case{"SixtyFourEnemyTemplates", kCore,
             OnComponent("core.pool", "ObjectPooling", [](Json& c, Json&) { c["enemyPrefab"] = EnemyList(64); }), 0,
             {}, "SampleScene", false},
        Case{"EnemyOfTwoThousandObjects", kCore,
             OnComponent("core.pool", "ObjectPooling",
                         [](Json& c, Json& file) {
                             Json big = {{"id", "core.bigEnemy"}, {"name", "BigEnemy"}, {"active", false}};
                             for (int i = 0; i < 2000; ++i) big["children"].push_back({{"name", "Part"}});
                             file["objects"].push_back(big);
                             c["enemyPrefab"][0] = {{"ref", "core.bigEnemy"}};
                         }),
             2,
             {kCorePlace, "\"core.pool\"", "field 'ObjectPooling.enemyPrefab'",
              "more than 1000 objects and components", "more than 500000"},
             "MainInterface", true}),
    [](const auto& info) { return std::string(info.param.name); });

// The end panels point at an object that removes itself a second into the game: when the built-in
// player's game ends, won or lost, its panel is gone. Each game goes back to the menu with one
// error naming the field and the entry, however many hits follow, and the player starts the next.
TEST(DesignerListUse, AGameWhoseEndPanelIsGoneEndsAtTheMenu) {
    const SimRun r = RunOnChangedCopy(
        "GoneEndPanels", kCore, OnComponent("core.game", "GameController",
                                            [](Json& c, Json& file) {
                                                file["objects"].push_back({{"id", "core.doomed"},
                                                                           {"name", "Doomed"},
                                                                           {"components", {{{"type", "Destroyer"}}}}});
                                                c["UI"] = {{{"ref", "core.doomed"}}, {{"ref", "core.doomed"}}};
                                            }),
        "--bot --seed 3 --frame-dt 0.1 --duration 1500");
    ASSERT_NE(r.status, -1);
    ASSERT_FALSE(r.signalled) << r.output.substr(0, 2000);
    EXPECT_EQ(r.status, 0) << r.output.substr(0, 2000);
    const std::vector<std::string> marks = {"GameController on 'GameController', field 'UI': index",
                                            "is an object that is gone", "the game ends without its end panel"};
    int faults = 0;
    for (const std::string& e : r.errors) faults += OneLineHasAll({e}, marks);
    EXPECT_TRUE(OneLineHasAll(r.notices, marks)) << "notices:" << Listed(r.notices);
    // Boot, menu, a game, back to the menu, the next game, and so on.
    int gamesEnded = 0;
    for (size_t i = 1; i < r.scenes.size(); ++i) {
        if (r.scenes[i - 1] != "SampleScene") continue;
        EXPECT_EQ(r.scenes[i], "MainInterface") << "scene " << i;
        ++gamesEnded;
    }
    EXPECT_GE(gamesEnded, 1) << "the first game never ended";
    EXPECT_EQ(faults, gamesEnded) << "errors:" << Listed(r.errors);
}

}  // namespace
