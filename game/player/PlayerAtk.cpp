/*
 * Settles the ball's contacts by comparing its truncated speed with the armour of what it hits,
 * and lights a spark effect from the same speed. OnCollisionEnter picks a branch by tag, gathers
 * both values and hands them to the matching PlayerAttackResult overload, which decides who is
 * hurt. The speed is read from PlayerMove for each contact and each physics step, never stored
 * here.
 */
#include "game/player/PlayerAtk.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/core/Excerpt.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "game/audio/AudioController.h"
#include "game/camera/CameraShakeRequester.h"
#include "game/control/EffectsController.h"
#include "game/enemy/BossEnemy.h"
#include "game/enemy/Enemy.h"
#include "game/enemy/EnemySpawner.h"
#include "game/player/Player.h"
#include "game/player/PlayerMove.h"

QUORVEL_COMPONENT(PlayerAtk);

void PlayerAtk::Describe(engine::Fields<PlayerAtk>& f) {
    f("fireballEffect", &PlayerAtk::fireballEffect);
    f.Method("SetPlayerIsMagicPotion", &PlayerAtk::SetPlayerIsMagicPotion);
}

void PlayerAtk::Awake() { collider2D = engine::Ref<engine::Collider2D>(GetComponent<engine::Collider2D>()); }

void PlayerAtk::FixedUpdate() { OnFireballEffect(); }

void PlayerAtk::OnCollisionEnter(const engine::Collision2D& collision) {
    engine::Ref<engine::SceneObject> other(collision.gameObject);
    // Each test reads the tag afresh; an object carries one tag, so at most one applies.
    if (other->tag == "Enemy" || other->tag == "EnemyZamt") {
        engine::Ref<Enemy> enemy(other->GetComponent<Enemy>());
        // Player and PlayerMove are looked up on this component's own object, so both must sit on
        // the ball beside PlayerAtk.
        engine::Ref<Player> player(GetComponent<Player>());
        int attack = engine::Ref<PlayerMove>(GetComponent<PlayerMove>())->GetAtk();
        PlayerAttackResult(attack, enemy->ac, player, enemy);
    }
    if (other->tag == "EnemyBoss") {
        engine::Ref<BossEnemy> boss(other->GetComponent<BossEnemy>());
        engine::Ref<Player> player(GetComponent<Player>());
        int attack = engine::Ref<PlayerMove>(GetComponent<PlayerMove>())->GetAtk();
        int armour = boss->GetAc();
        // The boss shakes the camera on every contact, won or lost.
        CameraShakeRequester::GetCameraShakeRequester()->RequestShake(1.5f, 0.1f);
        PlayerAttackResult(attack, armour, player, boss);
    }
    if (other->tag == "Wall") {
        CameraShakeRequester::GetCameraShakeRequester()->RequestShake(1.0f, 0.1f);
        EffectsController::GetEffectsController()->SetCollisionEffects(transform());
        AudioController::IsPlaySfx(AudioController::AudioHitName::WallHit);
    }
}

void PlayerAtk::PlayerAttackResult(int i, int j, engine::Ref<Player> player, engine::Ref<Enemy> enemy) {
    // Strictly greater wins: a speed of 20.99 gives attack 20, which still loses to armour 20,
    // while 21 wins.
    if (i > j) {
        if (isMagicPotion)
            player->RecoverHp();
        else
            EnemySpawner::GetInstance()->IncreaseKillCount(enemy->grade);
        AudioController::IsPlaySfx(AudioController::AudioHitName::EnemyHit);
        EffectsController::GetEffectsController()->SetOutEffects(enemy->transform());
        // Die comes last because the grade and the transform are read from the enemy first.
        enemy->Die();
        return;
    }
    // Only armour 10, 20 and 30 harm the ball; 30 sounds like a wall.
    if (j != 10 && j != 20 && j != 30) return;
    AudioController::IsPlaySfx(j == 30 ? AudioController::AudioHitName::WallHit
                                       : AudioController::AudioHitName::PlayerHit);
    EffectsController::GetEffectsController()->SetCollisionEffects(enemy->transform());
    player->BeHarmed();
}

void PlayerAtk::PlayerAttackResult(int i, int j, engine::Ref<Player> player, engine::Ref<BossEnemy> bossEnemy) {
    // The floor of 7 matters only for armour below it: with j = 3, attack 7 loses and 8 wins; with
    // j = 10, attack 11 is needed.
    if (i > std::max(j, 7)) {
        bossEnemy->UnderAttack();
        return;
    }
    // Unlike the ordinary rule, a lost contact here costs a hit point whatever the armour.
    AudioController::IsPlaySfx(AudioController::AudioHitName::BossHit);
    player->BeHarmed();
}

void PlayerAtk::OnFireballEffect() {
    int a = engine::Ref<PlayerMove>(GetComponent<PlayerMove>())->GetAtk();
    engine::Transform& effect = fireballEffect->transform();
    engine::Transform* star = effect.Find("Starspark");
    // Exactly 20 leaves the spark as it is, so a speed hovering there does not make it flicker.
    if (a == 20) return;
    if (!star) throw std::runtime_error("the fireball effect '" + engine::Excerpt(fireballEffect->name) + "' has no child \"Starspark\"");
    engine::SceneObject& spark = star->gameObject();
    if (a > 20) {
        // This runs every physics step, so work is done only when the spark changes state; the
        // scale is chosen at switch-on and kept until switch-off.
        if (spark.activeSelf()) return;
        spark.SetActive(true);
        // Integer division: 1 for attack 21..119, 0 for 120..219, and so on.
        float s = static_cast<float>((20 - a) / 100 + 1);
        effect.SetLocalScale({s, s, s});
    } else if (spark.activeSelf()) {
        spark.SetActive(false);
        effect.SetLocalScale({1, 1, 1});
    }
}
