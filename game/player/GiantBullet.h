#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Vector.h"
#include "engine/data/Fields.h"
#include "engine/task/Task.h"

namespace engine {
class RigidBody2D;
}

/// The giant bullet: switched on, it charges for 3 s of scaled time where the ball was, then flies
/// off in the ball's direction of travel (impulse 400 x that unit vector) and kills ordinary
/// enemies with the fixed attack value 50 through the ball's combat rule.
class GiantBullet : public engine::Component {
public:
    /// Designer link: the player ball.
    engine::Ref<engine::SceneObject> player;
    /// Designer link: the charging particles, shown during the charge.
    engine::Ref<engine::SceneObject> particleSystem;
    /// Designer link: the bullet's visible part, shown once fired.
    engine::Ref<engine::SceneObject> bullet;

    static void Describe(engine::Fields<GiantBullet>& f) {
        f("player", &GiantBullet::player);
        f("particleSystem", &GiantBullet::particleSystem);
        f("bullet", &GiantBullet::bullet);
    }

    /// The attack value of the bullet's hits.
    static constexpr int kAttack = 50;
    /// True once the bullet has fired.
    bool IsEmissive() const { return isEmissive; }

protected:
    void OnEnable() override;
    void Update() override;
    void OnCollisionEnter(const engine::Collision2D& collision) override;

private:
    /// The charge: collider off, body stopped, 3 s, then particles off, bullet on, collider on, impulse.
    engine::Task GetButton();

    engine::Vec3 playerVelocity;
    engine::Vec3 normalized;
    engine::Ref<engine::RigidBody2D> rb;
    bool isEmissive = false;
};
