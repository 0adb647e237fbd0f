/*
 * Connects the input wrapper to the ball: waking builds the wrapper and shrinks the screen,
 * enabling turns on the "Player" map, and each frame forwards the move value. The wrapper has to
 * exist before enabling or updating, since both go through Actions, which throws without it.
 */
#include "game/input/ControllerManager.h"

#include <stdexcept>

#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/Vector.h"
#include "engine/data/ComponentRegistry.h"
#include "game/input/PlayerController.h"
#include "game/player/PlayerMove.h"

QUORVEL_COMPONENT(ControllerManager);

ControllerManager::ControllerManager() = default;
ControllerManager::~ControllerManager() = default;

void ControllerManager::Awake() { Initialize(); }

void ControllerManager::Initialize() {
    instance = engine::Ref<ControllerManager>(this);
    inputActions = std::make_unique<PlayerController>();
    // 80 % of the size the platform reports now, truncated toward zero: 720 x 960 gives 576 x 768.
    const int width = static_cast<int>(static_cast<float>(engine::Screen::width()) * 0.8f);
    const int height = static_cast<int>(static_cast<float>(engine::Screen::height()) * 0.8f);
    engine::Screen::SetResolution(width, height, true);
}

PlayerController& ControllerManager::Actions() const {
    if (!inputActions) throw std::runtime_error("ControllerManager has no input wrapper (its creation failed)");
    return *inputActions;
}

void ControllerManager::OnEnable() { Actions().Player().Enable(); }

void ControllerManager::OnDisable() {
    // Tests the pointer instead of calling Actions, so switching off after a failed creation
    // doesn't throw again.
    if (inputActions) inputActions->Disable();
}

void ControllerManager::Update() { Movement(); }

void ControllerManager::Movement() {
    const engine::Vec2 move = Actions().Player().Move().ReadValue<engine::Vec2>();
    // While the game is paused the value is read but not passed on.
    if (engine::Time::timeScale() == 0) return;
    PlayerMove::GetInstance()->Movement(move, speed);
}
