#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Fields.h"

/// The enemy record on every enemy template, pooled copy, boss satellite and the boss: its kind,
/// armour and points. The designer values never change at run time.
class Enemy : public engine::Component {
public:
    /// Enemy kind 0..5: template index in the pool and key of its queue (not the object's name).
    int name = 0;
    /// Armour: an attack value must exceed it to kill the enemy; also the enemy's speed scale.
    int ac = 0;
    /// Kept for designers; no rule of the game reads it.
    bool inflict = false;
    /// Points added to the kill count when the ball kills the enemy.
    int grade = 0;

    static void Describe(engine::Fields<Enemy>& f) {
        f("name", &Enemy::name);
        f("ac", &Enemy::ac);
        f("inflict", &Enemy::inflict);
        f("grade", &Enemy::grade);
    }

    /// The last enemy record that woke.
    static engine::Ref<Enemy> GetInstance() { return instance; }
    int GetAC() const { return ac; }
    bool IsInflict() const { return inflict; }
    int GetGrade() const { return grade; }
    int GetName() const { return name; }

    /// Hands the enemy back to the pool under its kind, then switches its object off. Nothing else
    /// is reset (position, parent, velocity, sprite and movement flags stay as they are).
    void Die();
    /// Switches the sprite renderer of the enemy's own object on or off (looked up at each call).
    void SpriteRendererSwitch(bool on);

protected:
    void Awake() override;

private:
    static inline engine::Ref<Enemy> instance;
};
