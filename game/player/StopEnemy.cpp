/*
 * Keeps the circle on the ball and switches enemies' stop flag as they enter and leave its
 * trigger. Enabling hides the sprite first, and a delayed task then makes it faintly visible.
 */
#include "game/player/StopEnemy.h"

#include "engine/core/Transform.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/RigidBody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/task/Delay.h"
#include "game/enemy/EnemyMove.h"

QUORVEL_COMPONENT(StopEnemy);

namespace {
// Enter and exit share this filter, so whatever was stopped on the way in is also released on the
// way out.
bool Freezable(const engine::SceneObject& o) {
    return o.CompareTag("Enemy") || o.CompareTag("EnemyZamt") || o.CompareTag("EnemyBoss");
}
}  // namespace

void StopEnemy::OnEnable() {
    // Changing a copy of the colour leaves red, green and blue as they were.
    engine::Color c = circle->color;
    c.a = 0;
    circle->color = c;
    SetCircleA();
}

engine::Task StopEnemy::SetCircleA() {
    co_await engine::Delay(0.1);
    engine::Color c = circle->color;
    c.a = 0.1f;
    circle->color = c;
}

void StopEnemy::Update() {
    engine::Transform& ball = player->transform();
    transform().SetPosition(ball.Position());
    transform().SetRotation(ball.Rotation());
}

void StopEnemy::OnTriggerEnter(engine::Collider2D& other) {
    engine::SceneObject& o = other.gameObject();
    if (!Freezable(o)) return;
    engine::Ref<EnemyMove>(o.GetComponent<EnemyMove>())->SetIsStop(true);
    // The old velocity is not kept; leaving the field only clears the stop flag.
    engine::Ref<engine::RigidBody2D>(o.GetComponent<engine::RigidBody2D>())->SetVelocity(engine::Vec2{0, 0});
}

void StopEnemy::OnTriggerExit(engine::Collider2D& other) {
    engine::SceneObject& o = other.gameObject();
    if (!Freezable(o)) return;
    engine::Ref<EnemyMove>(o.GetComponent<EnemyMove>())->SetIsStop(false);
}
