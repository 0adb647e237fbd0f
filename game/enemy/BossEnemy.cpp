/*
 * Drives the boss fight from two sides: a task started on enabling summons satellites over time,
 * while hits lower the hit points and start further waves at two thresholds. SetHp has to run
 * before the first hit, since the thresholds and the win test depend on its values. Each wave task
 * runs on its own, so waves can overlap.
 */
#include "game/enemy/BossEnemy.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/physics/RigidBody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/task/Delay.h"
#include "game/control/GameController.h"
#include "game/control/ObjectPooling.h"
#include "game/enemy/EnemyMove.h"
#include "game/enemy/EnemySpawner.h"

QUORVEL_COMPONENT(BossEnemy);

void BossEnemy::SetHp(int count) {
    int value;
    if (count >= 10)
        value = 30;
    else if (count <= 5)
        value = 15;
    else
        value = hpMax + 3 * count;
    // The middle range builds on the old hpMax: count 7 gives 21 on a fresh boss, but 42 if
    // applied again.
    hp = value;
    hpMax = value;
}

int BossEnemy::GetAc() const { return std::clamp(hp, 10, 25); }

void BossEnemy::OnEnable() {
    sprite = engine::Ref<engine::SpriteRenderer>(GetComponent<engine::SpriteRenderer>());
    StartEnable();
}

void BossEnemy::UnderAttack() {
    hp -= 1;
    EnemySpawner::GetInstance()->BossHpUIChange(hp);
    // Hits take exactly 1, so equality catches each threshold once on the way down: with hpMax 30,
    // at 20 and at 10.
    if (hp == (2 * hpMax) / 3) {
        sprite->color = {0, 1, 0, 1};
        BossLevelTwo();
    } else if (hp == hpMax / 3) {
        sprite->color = {1, 0, 0, 1};
        BossLevelTwo();
    }
    // Every hit at 0 or below wins again, not only the first.
    if (hp <= 0) GameController::GetInstance()->GameWin();
}

void BossEnemy::Summon(int kind, int radius) {
    engine::SceneObject& copy = ObjectPooling::GetObject(kind);
    copy.transform().SetParent(&transform(), true);
    // Placed before it is switched on, so it does not show at its previous position.
    copy.transform().SetPosition(transform().Position() + engine::Vec3(static_cast<float>(radius), 0, 0));
    copy.SetActive(true);
    engine::Ref<EnemyMove> move(copy.GetComponent<EnemyMove>());
    move->isBossPrefab = true;
    move->SetRadius(radius);
    engine::Ref<engine::RigidBody2D> body(copy.GetComponent<engine::RigidBody2D>());
    body->mass = 1000;
}

engine::Task BossEnemy::StartEnable() {
    co_await engine::Delay(0.3);
    for (int n = 0; n < 50; ++n) {
        Summon(0, 7);
        co_await engine::Delay(0.5);
    }
    // Starts about 25.3 s after enabling: 0.3 s plus 50 waits of 0.5 s.
    for (int n = 0; n < 30; ++n) {
        Summon(1, 10);
        co_await engine::Delay(1.0);
    }
}

engine::Task BossEnemy::BossLevelTwo() {
    co_await engine::Delay(0.3);
    for (int n = 0; n < 20; ++n) {
        Summon(2, 13);
        co_await engine::Delay(1.5);
    }
    for (int n = 0; n < 20; ++n) {
        Summon(3, 17);
        co_await engine::Delay(3.0);
    }
}
