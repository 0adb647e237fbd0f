/*
 * Flies a bullet forward each frame and resolves what its trigger touches by tag. Walls and the
 * ball both end the bullet, but only the ball is harmed.
 */
#include "game/enemy/EnemyBullet.h"

#include "engine/runtime/Engine.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/physics/Collider2D.h"
#include "game/audio/AudioController.h"
#include "game/player/Player.h"

QUORVEL_COMPONENT(EnemyBullet);

void EnemyBullet::OnEnable() { speed = 14; }

void EnemyBullet::Update() {
    transform().Translate(engine::Vec3{0, static_cast<float>(speed), 0} * engine::Time::deltaTime());
}

void EnemyBullet::OnTriggerEnter(engine::Collider2D& other) {
    engine::SceneObject& o = other.gameObject();
    if (o.CompareTag("Wall")) engine::Destroy(gameObject());
    if (o.CompareTag("Player")) {
        AudioController::IsPlaySfx(AudioController::AudioHitName::PlayerHit);
        // Wrapping the pointer in a Ref makes a missing Player component throw MissingReference
        // instead of dereferencing null.
        engine::Ref<Player>(o.GetComponent<Player>())->BeHarmed();
        engine::Destroy(gameObject());
    }
}
