/*
 * Drives the ball in three stages. Movement only stores the input, each physics step turns it into
 * a force and a measured speed, and the late update moves the camera after the ball. Initialize
 * has to run first, because it fills the references the later stages use.
 */
#include "game/player/PlayerMove.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/ForceMode2D.h"
#include "engine/physics/RigidBody2D.h"

QUORVEL_COMPONENT(PlayerMove);

void PlayerMove::Awake() { Initialize(); }

void PlayerMove::Initialize() {
    instance = engine::Ref<PlayerMove>(this);
    rb = engine::Ref<engine::RigidBody2D>(gameObject().GetComponent<engine::RigidBody2D>());
    // The collider is looked up on the body's object, or on this one when there is no body.
    engine::SceneObject& bodyObject = rb ? rb->gameObject() : gameObject();
    coll = engine::Ref<engine::Collider2D>(bodyObject.GetComponent<engine::Collider2D>());
    mainCam = engine::Ref<engine::SceneObject>(engine::SceneObject::FindWithTag("CMV Camera"));
    isDead = false;
    isMovement = true;
}

void PlayerMove::Movement(engine::Vec2 movement1, float speed1) {
    if (!isMovement) return;
    movement = movement1;
    speed = speed1;
}

void PlayerMove::FixedUpdate() {
    // Diagonal clamp: only when both components reach 0.7 in magnitude.
    if (std::fabs(movement.x) >= 0.7f && std::fabs(movement.y) >= 0.7f) {
        // Input (1, 0.9) becomes (0.7, 0.7), about 0.99 long; (0.9, 0.5) stays as it is.
        movement.x = std::clamp(movement.x, -0.7f, 0.7f);
        movement.y = std::clamp(movement.y, -0.7f, 0.7f);
    }
    if (!isDead) rb->AddForce(movement * speed, engine::ForceMode2D::Force);
    // The velocity left by the previous step: a contact in the coming step is judged by it.
    const engine::Vec2 v = rb->Velocity();
    // Velocity (3, 4) gives 5, which is also the amount of spin for this step.
    atk = std::sqrt(v.x * v.x + v.y * v.y);
    transform().Rotate(atk);
}

void PlayerMove::LateUpdate() { GetMainCamera(); }

void PlayerMove::GetMainCamera() {
    const engine::Vec3 p = transform().Position();
    mainCam->transform().SetPosition({p.x, p.y, -10});
}

int PlayerMove::GetAtk() const { return static_cast<int>(atk); }

engine::Vec3 PlayerMove::GetPosition() const { return transform().Position(); }
