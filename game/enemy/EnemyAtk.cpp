/*
 * Fires aimed bullets from a timed loop that starts each time the component is enabled. Each pass
 * waits first and then reads both positions, so the aim uses where the ball is at the moment of
 * the shot.
 */
#include "game/enemy/EnemyAtk.h"

#include <cmath>

#include "engine/runtime/Engine.h"
#include "engine/core/Transform.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/task/Delay.h"

QUORVEL_COMPONENT(EnemyAtk);

namespace {
constexpr float kRadiansToDegrees = 57.29578f;
constexpr double kShotPeriod = 3;
}  // namespace

float EnemyAtk::AimRotation(engine::Vec3 from, engine::Vec3 to) {
    const engine::Vec3 d = (to - from).Normalized();
    // A target straight above gives theta 90 and a turn of 0; one directly to the right gives 0
    // and a turn of -90.
    const float theta = std::atan2(d.y, d.x) * kRadiansToDegrees;
    // The bullet flies along its up axis, which points at -90 degrees from its right axis.
    return theta - 90;
}

void EnemyAtk::OnEnable() { EnemyAttack(); }

engine::Task EnemyAtk::EnemyAttack() {
    while (gameObject().activeInHierarchy()) {
        co_await engine::Delay(kShotPeriod);
        Fire();
    }
}

void EnemyAtk::Fire() {
    const engine::Vec3 at = transform().Position();
    const float rotation = AimRotation(at, player->Position());
    engine::SceneObject& shot = engine::Instantiate(*bulletPrefab, at, 0);
    shot.transform().SetParent(&bulletParent->transform(), true);
    shot.transform().SetRotation(rotation);
}
