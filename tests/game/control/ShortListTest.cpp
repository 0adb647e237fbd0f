// Designer lists that the game reads by fixed indexes, left shorter than those indexes in a
// component built in code (scene data with such a list is refused or warned about at load): the
// fault names the component, its object, the field, the index and the list's length.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/runtime/Engine.h"
#include "game/control/GameController.h"
#include "game/control/ObjectPooling.h"
#include "game/ui/ButtonBg.h"
#include "game/ui/SkillednessUI.h"

using namespace engine;

namespace {

struct Case {
    const char* name;
    std::function<void()> use;  // builds the component with its short list and uses it
    const char* fault;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class ShortList : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override { Log::SetEcho(false); }
    LogCapture log;
    Engine engine;
};

TEST_P(ShortList, TheFaultNamesTheFieldAndTheIndex) {
    std::string faults;
    try {
        GetParam().use();
    } catch (const std::exception& e) {
        faults = e.what();
    }
    for (const std::string& line : log.Texts()) faults += "\n" + line;  // faults the engine's guard logged
    EXPECT_NE(faults.find(GetParam().fault), std::string::npos) << faults;
}

GameController& Controller(std::vector<Ref<SceneObject>> ui) {
    auto& c = SceneObject::Create("GameController").AddComponent<GameController>();
    c.UI = std::move(ui);
    return c;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ShortList,
    ::testing::Values(
        Case{"NoEndPanelsAtAWin", [] { Controller({}).GameWin(); },
             "GameController on 'GameController', field 'UI': index 0 is missing (the list has 0 entries)"},
        Case{"OnlyTheWinPanelAtAGameOver",
             [] { Controller({Ref<SceneObject>(&SceneObject::Create("WinPanel"))}).GameOver(); },
             "GameController on 'GameController', field 'UI': index 1 is missing (the list has 1 entry)"},
        Case{"TwoMenuRows",
             [] {
                 SceneObject& o = SceneObject::Create("Buttons");
                 auto& bg = o.AddComponent<ButtonBg>();
                 bg.pointer = Ref<SceneObject>(&SceneObject::Create("Pointer"));
                 bg.buttonTransforms = {Ref<Transform>(&o.transform()), Ref<Transform>(&o.transform())};
                 bg.ButtonPointer(2);
             },
             "ButtonBg on 'Buttons', field 'buttonTransforms': index 2 is missing (the list has 2 entries)"},
        Case{"NoEnemyTemplates",
             [] { SceneObject::Create("Pool").AddComponent<ObjectPooling>().GetEnemyPrefab(4); },
             "ObjectPooling on 'Pool', field 'enemyPrefab': index 4 is missing (the list has 0 entries)"},
        Case{"NegativeEnemyKind",
             [] { SceneObject::Create("Pool").AddComponent<ObjectPooling>().GetEnemyPrefab(-1); },
             "ObjectPooling on 'Pool', field 'enemyPrefab': index -1 is missing (the list has 0 entries)"},
        Case{"OneSkillObject",
             [] {
                 SceneObject& o = SceneObject::Create("SkillButtons");
                 o.SetActive(false);
                 o.AddComponent<SkillednessUI>().skillednessPreform = {Ref<SceneObject>(&o)};
                 o.SetActive(true);  // the enable code reads the ball at index 1
             },
             "SkillednessUI on 'SkillButtons', field 'skillednessPreform': index 1 is missing (the list has 1 entry)"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
