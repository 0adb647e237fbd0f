#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/data/Fields.h"
#include "engine/task/Task.h"

namespace engine {
class SpriteRenderer;
}

/// The freeze field: a faint circle that follows the ball; enemies and the boss inside its trigger
/// stop steering (their velocity is zeroed on entry) until they leave it.
class StopEnemy : public engine::Component {
public:
    /// Designer link: the player ball.
    engine::Ref<engine::SceneObject> player;
    /// Designer link: the field's circle sprite.
    engine::Ref<engine::SpriteRenderer> circle;

    static void Describe(engine::Fields<StopEnemy>& f) {
        f("player", &StopEnemy::player);
        f("circle", &StopEnemy::circle);
    }

protected:
    void OnEnable() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider2D& other) override;
    void OnTriggerExit(engine::Collider2D& other) override;

private:
    /// After 0.1 s the circle shows with alpha 0.1.
    engine::Task SetCircleA();
};
