#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Fields.h"

namespace engine {
class SpriteRenderer;
}

/// The boss (enemy kind 5, tag "EnemyBoss"), beside its Enemy record and movement. This part keeps
/// the boss's hit points, set at the boss stage, and turns them into its armour.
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

private:
    /// Current hit points; 0 on a fresh copy.
    int hp = 0;
    /// The hit points given at the boss stage; the colour thresholds are its thirds.
    int hpMax = 0;
    /// The boss's own sprite renderer, taken each time it is enabled.
    engine::Ref<engine::SpriteRenderer> sprite;
};
