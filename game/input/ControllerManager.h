#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Fields.h"

class PlayerController;

/// The game scene's input: builds the input wrapper and sets the screen resolution to 80 % when
/// created, keeps the "Player" map enabled while enabled, and every frame hands the "Move" value
/// with the input force `speed` to the ball's movement, unless the time scale is 0.
class ControllerManager : public engine::Component {
public:
    ControllerManager();
    ~ControllerManager() override;

    /// The input force handed to the ball with every "Move" value; the ball's level-ups write it.
    float speed = 0;

    static void Describe(engine::Fields<ControllerManager>& f) {
        f("speed", &ControllerManager::speed);
        f.Method("SetSpeed", &ControllerManager::SetSpeed);
    }

    /// The registered manager (absent once destroyed with its scene).
    static engine::Ref<ControllerManager> GetInstance() { return instance; }
    float GetSpeed() const { return speed; }
    void SetSpeed(float value) { speed = value; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Initialize();
    void Movement();
    PlayerController& Actions() const;

    static inline engine::Ref<ControllerManager> instance;
    std::unique_ptr<PlayerController> inputActions;
};
