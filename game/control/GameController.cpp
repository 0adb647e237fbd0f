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
    FieldRule::At(UI, 0, *this, "UI")->SetActive(true);
}

void GameController::GameOver() { FieldRule::At(UI, 1, *this, "UI")->SetActive(true); }

void GameController::PauseGame() { engine::Time::SetTimeScale(0); }

void GameController::ResumeGame() { engine::Time::SetTimeScale(1); }
