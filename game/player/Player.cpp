/*
 * Holds the ball's hit points and steps it through the level table. PlayerLevel compares a kill
 * count with the current threshold, takes the row at `i`, stores that row's threshold for the next
 * step and lets PlayerLevelUp apply the values. Initialize must have run first, as it sets the
 * body that a level-up changes.
 */
#include "game/player/Player.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/physics/PhysicsMaterial2D.h"
#include "engine/physics/RigidBody2D.h"
#include "game/camera/CameraShakeRequester.h"
#include "game/control/GameController.h"
#include "game/input/ControllerManager.h"
#include "game/ui/PlayerHpText.h"

QUORVEL_COMPONENT(Player);

namespace {
/// One row of the level table: the kill count that the next row needs, and what the level applies.
struct LevelRow {
    int nextThreshold;
    int level;
    float mass;
    float inputForce;
    float scale;
    float zoomOut;
    int hpBonus;
};
// Level 1 only sets mass and force; after level 5 no row is left.
constexpr LevelRow kLevels[5] = {
    {50, 1, 3.0f, 10.0f, 1.0f, 0.0f, 0},   {200, 2, 2.5f, 12.0f, 1.2f, 1.0f, 15},
    {400, 3, 2.0f, 15.0f, 1.5f, 2.0f, 20}, {650, 4, 1.5f, 17.0f, 1.8f, 2.0f, 25},
    {650, 5, 1.0f, 20.0f, 2.1f, 2.0f, 30},
};
}  // namespace

void Player::Describe(engine::Fields<Player>& f) { f("material", &Player::material); }

void Player::Start() { Initialize(); }

void Player::Initialize() {
    instance = engine::Ref<Player>(this);
    rb = engine::Ref<engine::RigidBody2D>(GetComponent<engine::RigidBody2D>());
    levellocalScale = 0;
    material->bounciness = 0.3f;  // a missing material ends the start-up here: hit points stay 0
    i = 0;
    playerHp = 10;
    playerLevelMax = 0;
}

void Player::BeHarmed() {
    playerHp -= 1;
    if (playerHp <= 0) GameController::GetInstance()->GameOver();
}

void Player::RecoverHp() {
    // A ball at 0 or below is not brought back by healing, and one raised to 100 or more by HpAdd
    // gains nothing here.
    if (playerHp >= 1 && playerHp <= 99) playerHp += 1;
}

void Player::HpAdd(int count) { playerHp += count; }

void Player::PlayerLevel(int level) {
    if (i < 0 || i > 4) return;
    // The comparison is strict: a count of 1 exceeds 0 and applies level 1, then 51, 201, 401 and
    // 651 bring levels 2 to 5. A count that jumps to 500 still climbs one row per call.
    if (playerLevelMax < level) {
        const LevelRow& row = kLevels[i];
        playerLevelMax = row.nextThreshold;
        i += 1;
        PlayerLevelUp(row.level);
    }
}

void Player::PlayerLevelUp(int level) {
    if (level < 1 || level > 5) return;
    const LevelRow& row = kLevels[level - 1];
    // Mass falls while force rises, so force over mass grows from about 3.3 at level 1 to 20 at
    // level 5.
    rb->mass = row.mass;
    ControllerManager::GetInstance()->speed = row.inputForce;
    if (level == 1) return;
    // The scale is absolute, not multiplied onto the previous one: level 3 sets 1.5 whatever level
    // 2 had set.
    transform().SetLocalScale({row.scale, row.scale, row.scale});
    CameraShakeRequester::GetCameraShakeRequester()->CameraExpand(row.zoomOut);
    PlayerHpText::GetPlayerHpText()->PlayerHpAdd(level, row.hpBonus);
}
