#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Fields.h"

class Player;
class Enemy;
class BossEnemy;

/// The ball's combat rule: attack value (speed) against armour, on every contact the ball begins.
class PlayerAtk : public engine::Component {
public:
    engine::Ref<engine::Collider2D> collider2D;
    /// Magic-potion mode: a won contact heals the ball instead of counting the kill.
    bool isMagicPotion = false;
    /// Designer link: the fireball effect, with a child "Starspark".
    engine::Ref<engine::SceneObject> fireballEffect;

    static void Describe(engine::Fields<PlayerAtk>& f);

    /// Switched by the skill buttons.
    void SetPlayerIsMagicPotion(bool set) { isMagicPotion = set; }
    bool IsMagicPotion() const { return isMagicPotion; }

    /// The rule against an ordinary enemy: attack `i`, armour `j`.
    void PlayerAttackResult(int i, int j, engine::Ref<Player> player, engine::Ref<Enemy> enemy);
    /// The rule against the boss: attack `i`, armour `j` (the boss's hit points clamped to 10..25).
    void PlayerAttackResult(int i, int j, engine::Ref<Player> player, engine::Ref<BossEnemy> bossEnemy);

    /// "Starspark" on at attack 21 and above, off at 19 and below; run every physics step.
    void OnFireballEffect();

protected:
    void Awake() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const engine::Collision2D& collision) override;
};
