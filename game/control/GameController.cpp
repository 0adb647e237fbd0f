#include "game/control/GameController.h"

#include "engine/runtime/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/data/ComponentRegistry.h"

QUORVEL_COMPONENT(GameController);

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
    UI.at(0)->SetActive(true);
}

void GameController::GameOver() { UI.at(1)->SetActive(true); }

void GameController::PauseGame() { engine::Time::SetTimeScale(0); }

void GameController::ResumeGame() { engine::Time::SetTimeScale(1); }
