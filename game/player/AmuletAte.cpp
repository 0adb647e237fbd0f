/*
 * Passes an orb's trigger contacts on to the ball's PlayerAtk, which decides the outcome.
 * SetAmuletAte must have linked a Player before the first tagged contact, because the handler
 * reaches the ball's components through that link. The orb holds no attack value of its own.
 */
#include "game/player/AmuletAte.h"

#include "engine/core/SceneObject.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/physics/Collider2D.h"
#include "game/enemy/BossEnemy.h"
#include "game/enemy/Enemy.h"
#include "game/player/Player.h"
#include "game/player/PlayerAtk.h"
#include "game/player/PlayerMove.h"

QUORVEL_COMPONENT(AmuletAte);

void AmuletAte::SetAmuletAte(engine::Ref<Player> player_) { player = player_; }

void AmuletAte::OnTriggerEnter(engine::Collider2D& other) {
    engine::SceneObject& touched = other.gameObject();
    // Two independent tests; an object carries one tag, so at most one applies. Orb contacts
    // request no camera shake.
    if (touched.CompareTag("Enemy") || touched.CompareTag("EnemyZamt")) {
        engine::Ref<Enemy> enemy(touched.GetComponent<Enemy>());
        engine::SceneObject& ball = player->gameObject();
        engine::Ref<PlayerAtk> atk(ball.GetComponent<PlayerAtk>());
        const int attack = engine::Ref<PlayerMove>(ball.GetComponent<PlayerMove>())->GetAtk();
        // The orb does the touching but the ball bears the result: attack 15 against armour 10
        // kills the enemy, while 10 against 10 costs the ball a hit point.
        atk->PlayerAttackResult(attack, enemy->ac, player, enemy);
    }
    if (touched.CompareTag("EnemyBoss")) {
        engine::Ref<BossEnemy> boss(touched.GetComponent<BossEnemy>());
        engine::SceneObject& ball = player->gameObject();
        const int attack = engine::Ref<PlayerMove>(ball.GetComponent<PlayerMove>())->GetAtk();
        engine::Ref<PlayerAtk> atk(ball.GetComponent<PlayerAtk>());
        // The type of `boss` selects the boss overload, which has its own winning condition.
        atk->PlayerAttackResult(attack, boss->GetAc(), player, boss);
    }
}
