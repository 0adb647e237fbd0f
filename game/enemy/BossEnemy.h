#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Fields.h"
#include "engine/task/Task.h"

namespace engine {
class SpriteRenderer;
}

/// The boss (enemy kind 5, tag "EnemyBoss"), beside its Enemy record and movement. It keeps the
/// boss's hit points, set at the boss stage, and turns them into its armour; it summons orbiting
/// satellite waves and, at two thirds and one third of its hit points, changes colour and summons more.
class BossEnemy : public engine::Component {
public:
    static void Describe(engine::Fields<BossEnemy>&) {}

    /// Gives the boss its hit points from the boss stage's count: 10 or more gives 30, 5 or less
    /// gives 15, 6 to 9 give hpMax + 3 x count; both hp and hpMax take the value.
    void SetHp(int count);
    /// The boss's armour: hp clamped to 10..25.
    int GetAc() const;

    int GetHp() const { return hp; }
    int GetHpMax() const { return hpMax; }

    /// One hit point less: the bar follows, the thirds change colour and summon a wave, 0 or less wins.
    void UnderAttack();

protected:
    void OnEnable() override;

private:
    /// Current hit points; 0 on a fresh copy.
    int hp = 0;
    /// The hit points given at the boss stage; the colour thresholds are its thirds.
    int hpMax = 0;
    /// The boss's own sprite renderer, taken each time it is enabled.
    engine::Ref<engine::SpriteRenderer> sprite;

    /// 0.3 s, then 50 satellites of kind 0 at radius 7 every 0.5 s, then 30 of kind 1 at radius 10 every 1 s.
    engine::Task StartEnable();
    /// 0.3 s, then 20 satellites of kind 2 at radius 13 every 1.5 s, then 20 of kind 3 at radius 17 every 3 s.
    engine::Task BossLevelTwo();
    /// One satellite of `kind` from the pool, parented to the boss, orbiting at `radius`.
    void Summon(int kind, int radius);
};
