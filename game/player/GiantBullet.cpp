/*
 * Enabling puts the projectile at the ball and starts a three-second charge that shows the
 * particle effect with the bullet hidden and the collider off. The task then swaps the two
 * visuals, turns the collider on and launches the body with one impulse. Meanwhile each update
 * stores the ball's direction of motion in normalized, which the launch reads. Hits on tagged
 * enemies go through the ball's PlayerAtk.
 */
#include "game/player/GiantBullet.h"

#include "engine/core/Transform.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/RigidBody2D.h"
#include "engine/task/Delay.h"
#include "game/enemy/Enemy.h"
#include "game/player/Player.h"
#include "game/player/PlayerAtk.h"

QUORVEL_COMPONENT(GiantBullet);

namespace {
constexpr float kImpulse = 100.0f * 4;
}

void GiantBullet::OnEnable() {
    rb = engine::Ref<engine::RigidBody2D>(GetComponent<engine::RigidBody2D>());
    particleSystem->SetActive(true);
    bullet->SetActive(false);
    // Placed once; the charge stops the body.
    transform().SetPosition(player->transform().Position());
    GetButton();
}

engine::Task GiantBullet::GetButton() {
    engine::Ref<engine::CapsuleCollider2D> collider(GetComponent<engine::CapsuleCollider2D>());
    collider->SetEnabled(false);
    // The body keeps its velocity while switched off: from the second use on it would slide
    // through the walls all charge long, its collider being off. It charges standing still.
    if (rb) {
        rb->SetVelocity({0, 0});
        rb->SetAngularVelocity(0);
    }
    co_await engine::Delay(3);
    particleSystem->SetActive(false);
    bullet->SetActive(true);
    isEmissive = true;
    collider->SetEnabled(true);
    // The direction is the one last stored by Update, so the ball can still steer the shot while
    // it charges. A ball velocity of (3, 4) normalizes to (0.6, 0.8) and gives an impulse of (240,
    // 320).
    rb->AddForce(engine::Vec2{normalized.x, normalized.y} * kImpulse, engine::ForceMode2D::Impulse);
}

void GiantBullet::Update() {
    const engine::Vec2 v = engine::Ref<engine::RigidBody2D>(player->GetComponent<engine::RigidBody2D>())->Velocity();
    playerVelocity = engine::Vec3{v.x, v.y, 0};
    normalized = playerVelocity.Normalized();
}

void GiantBullet::OnCollisionEnter(const engine::Collision2D& collision) {
    const engine::SceneObject& other = *collision.gameObject;
    // Contacts with other tags have no effect here; a tagged object must carry an Enemy, whose ac
    // is read below.
    if (other.tag != "Enemy" && other.tag != "EnemyZamt") return;
    engine::Ref<Player> ball(player->GetComponent<Player>());
    engine::Ref<PlayerAtk> atk(player->GetComponent<PlayerAtk>());
    engine::Ref<Enemy> enemy(other.GetComponent<Enemy>());
    atk->PlayerAttackResult(kAttack, enemy->ac, ball, enemy);
}
