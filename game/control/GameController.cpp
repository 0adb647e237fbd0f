#include "game/control/GameController.h"

#include <stdexcept>

#include "engine/core/Excerpt.h"
#include "engine/core/Log.h"
#include "engine/core/Notice.h"
#include "engine/core/Time.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/SceneManager.h"
#include "game/control/ScenesManager.h"

QUORVEL_COMPONENT(GameController);

namespace {
// Where a game ends: the scene that the end panels' buttons go back to.
const char* const kMenuScene = "MainInterface";
}  // namespace

void GameController::Awake() {
    // A live controller already serves this scene: this copy removes its own object.
    if (instance) {
        engine::Destroy(gameObject());
        return;
    }
    instance = engine::Ref<GameController>(this);
}

void GameController::GameWin() {
    engine::Log::Info("GameWin");
    ShowPanel(0);
}

void GameController::GameOver() { ShowPanel(1); }

void GameController::ShowPanel(long long index) {
    std::string fault;
    try {
        const engine::Ref<engine::SceneObject>& panel = FieldRule::At(UI, index, *this, "UI");
        if (panel) {
            panel->SetActive(true);
            return;
        }
        fault = engine::Log::Format("GameController on '{0}', field 'UI': index {1} is {2}",
                                    engine::Excerpt(gameObject().name), index,
                                    panel.IsEmpty() ? "empty" : "an object that is gone");
    } catch (const std::out_of_range& e) {
        fault = e.what();
    }
    EndWithoutPanel(fault);
}

void GameController::EndWithoutPanel(const std::string& fault) {
    // Every later hit at 0 hit points asks again: the way back is already taken.
    if (endingWithoutPanel) return;
    endingWithoutPanel = true;
    const std::string line = fault + "; the game ends without its end panel";
    engine::Log::Error("{0}", line);
    engine::Notice::Show(line);
    ResumeGame();
    // The preload that the end panels' buttons release, when there is one; otherwise a plain load.
    engine::Ref<ScenesManager> switcher = ScenesManager::GetScenesManager();
    if (switcher && switcher->HasHeldLoad() && switcher->HeldName() == kMenuScene)
        switcher->OnLoadScene(kMenuScene);
    else
        engine::SceneManager::LoadScene(kMenuScene);
}

void GameController::PauseGame() { engine::Time::SetTimeScale(0); }

void GameController::ResumeGame() { engine::Time::SetTimeScale(1); }
