#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Vector.h"
#include "engine/data/Fields.h"

namespace engine {
class RigidBody2D;
class Collider2D;
}  // namespace engine

/// The ball's movement: every physics step it pushes the body with the last "Move" value times the
/// input force, measures the ball's speed (its attack value) and spins by it; after every frame it
/// puts the virtual camera's object (tag "CMV Camera") onto the ball at z -10.
class PlayerMove : public engine::Component {
public:
    /// While true no force is applied (nothing in the game sets it).
    bool isDead = false;
    /// While true Movement stores what it is handed.
    bool isMovement = true;

    static void Describe(engine::Fields<PlayerMove>& f) {
        f("isDead", &PlayerMove::isDead);
        f("isMovement", &PlayerMove::isMovement);
    }

    /// The registered ball movement.
    static engine::Ref<PlayerMove> GetInstance() { return instance; }

    /// Stores the "Move" value and the input force for the coming physics steps (while isMovement).
    void Movement(engine::Vec2 movement1, float speed1);
    /// The attack value: the ball's speed truncated toward zero (20.99 gives 20).
    int GetAtk() const;
    /// The ball's world position.
    engine::Vec3 GetPosition() const;

protected:
    void Awake() override;
    void FixedUpdate() override;
    void LateUpdate() override;

private:
    void Initialize();
    /// Camera follow: the virtual camera's object onto the ball, at z -10.
    void GetMainCamera();

    static inline engine::Ref<PlayerMove> instance;
    engine::Ref<engine::RigidBody2D> rb;
    engine::Ref<engine::Collider2D> coll;
    engine::Ref<engine::SceneObject> mainCam;
    /// The last "Move" value handed over; the diagonal clamp writes back into it.
    engine::Vec2 movement;
    bool isOpen = false;
    /// The input force handed over with the "Move" value.
    float speed = 0;
    /// The ball's current speed (length of its velocity), measured every physics step.
    float atk = 0;
};
