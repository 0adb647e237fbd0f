/*
 * Moves an enemy once per physics step according to its kind, with knock-back and sprite culling
 * running as separate routines. FixedUpdate refreshes the direction and distance to the ball, then
 * calls the kind movements, each of which returns at once for a kind not its own; kind 3 matches
 * none and gets no steering. A knock-back contact sets isBeHit, which suspends steering until the
 * friction routine clears it. Culling relies on the distance stored by the physics step.
 */
#include "game/enemy/EnemyMove.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/core/Excerpt.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/RigidBody2D.h"
#include "engine/task/Delay.h"
#include "game/camera/CameraSaker.h"
#include "game/enemy/BossEnemy.h"
#include "game/enemy/Enemy.h"
#include "game/control/FieldRule.h"

QUORVEL_COMPONENT(EnemyMove);

void EnemyMove::Describe(engine::Fields<EnemyMove>& f) {
    f("player", &EnemyMove::player);
    f("isDead", &EnemyMove::isDead);
    f("isBossPrefab", &EnemyMove::isBossPrefab);
    f("damping", &EnemyMove::damping);
    FieldRule::Above(f, &EnemyMove::damping, 0, "with 0 or less a knocked-back enemy never stops braking");
}

void EnemyMove::Awake() { Initialize(); }

void EnemyMove::Initialize() {
    instance = engine::Ref<EnemyMove>(this);
    rb = engine::Ref<engine::RigidBody2D>(GetComponent<engine::RigidBody2D>());
    collider2D = engine::Ref<engine::CapsuleCollider2D>(GetComponent<engine::CapsuleCollider2D>());
    enemy = engine::Ref<Enemy>(GetComponent<Enemy>());
    mass = rb->mass;
    dynamicMove = 3;
    speed = static_cast<float>(enemy->ac);
    randomVector2 = RandomVector2();
    over = true;
    // Started at wake and not on enabling, so this one routine has to last through the copy's
    // switched-off periods.
    CameraEliminate();
}

void EnemyMove::OnDestroy() { over = false; }

engine::Vec2 EnemyMove::RandomVector2() {
    int a = engine::Random::Range(0, 2);
    int b = engine::Random::Range(0, 2);
    // Maps a draw of 0 to -1 and a draw of 1 to +1.
    return {static_cast<float>(2 * a - 1), static_cast<float>(2 * b - 1)};
}

void EnemyMove::FixedUpdate() {
    // Measured before the state checks because culling needs the distance of frozen and
    // knocked-back enemies too.
    engine::Vec3 toBall = player->Position() - transform().Position();
    engine::Vec3 unit = toBall.Normalized();
    direction = {unit.x, unit.y};
    distance = toBall.Length();
    if (!isDead && !isBeHit && !isBossPrefab && !isStopMoving) {
        MovementEnemy();
        MovementEnemyThree();
        MovementEnemyFour();
        MovementEnemyBoss();
    }
    // A satellite keeps its orbit while knocked back, frozen or marked dead.
    if (isBossPrefab) MovementBossEnemyPrefab();
}

void EnemyMove::MovementEnemy() {
    // The unsigned cast rejects negative kinds together with those above 1, since -1 becomes a
    // huge value.
    if (static_cast<unsigned>(enemy->name) > 1u) return;
    // With ac 6 and dynamicMove 3 the enemy moves 2 units per second along each axis, about 2.8
    // along the diagonal.
    engine::Vec2 step = randomVector2 * speed / dynamicMove * engine::Time::deltaTime();
    transform().Translate(engine::Vec3(step), engine::Space::Self);
}

void EnemyMove::MovementEnemyThree() {
    if (enemy->name != 2) return;
    transform().Rotate(20);
    // A new push comes only once the body has slowed below 2. Two draws in three use the wandering
    // diagonal, the third aims at the ball. Multiplying by the mass makes the resulting speed
    // change the same for light and heavy bodies.
    if (rb->Velocity().Length() < 2) {
        if (engine::Random::Range(0, 3) != 0) {
            rb->AddForce(randomVector2 * 800 * rb->mass);
        } else {
            engine::Vec3 aim = (player->Position() - transform().Position()).Normalized();
            rb->AddForce(engine::Vec2(aim.x, aim.y) * 800 * rb->mass);
        }
    }
}

void EnemyMove::MovementEnemyFour() {
    if (enemy->name != 4) return;
    // Only armour above 7 gives an approach: ac 10 yields 1 unit per second, and 7 yields none.
    engine::Vec2 step = direction.Normalized() * (speed - 7) / dynamicMove * engine::Time::deltaTime();
    transform().Translate(engine::Vec3(step), engine::Space::Self);
}

void EnemyMove::MovementEnemyBoss() {
    if (enemy->name != 5) return;
    engine::Ref<BossEnemy> boss(GetComponent<BossEnemy>());
    // Armour is read afresh at each step, so the boss slows from 25 / 3 to 10 / 3 units per second
    // as its hit points fall.
    float ac = static_cast<float>(boss->GetAc());
    engine::Vec2 step = direction.Normalized() * ac / dynamicMove * engine::Time::deltaTime();
    transform().Translate(engine::Vec3(step), engine::Space::Self);
}

void EnemyMove::MovementBossEnemyPrefab() {
    engine::Transform* parent = transform().Parent();
    if (!parent) throw std::runtime_error("boss satellite '" + engine::Excerpt(gameObject().name) + "' has no parent to orbit");
    engine::Vec3 centre = parent->Position();
    transform().RotateAround(centre, 1);
    engine::Vec3 self = transform().Position();
    // The angle points from the satellite to the centre, hence the subtraction below. With the
    // centre at (0, 0), the satellite at (3, 0) and radius 7, the angle is pi and the new position
    // is (7, 0). Rebuilding the position at every step keeps the radius exact, wherever the
    // satellite started.
    float a = std::atan2(centre.y - self.y, centre.x - self.x);
    float r = static_cast<float>(radius);
    transform().SetPosition({centre.x - std::cos(a) * r, centre.y - std::sin(a) * r, centre.z});
}

void EnemyMove::OnCollisionEnter(const engine::Collision2D& collision) {
    engine::Ref<engine::SceneObject> other(collision.gameObject);
    const std::string tag = other ? other->tag : std::string();
    if (tag == "Player" || tag == "EnemyZamt") {
        isBeHit = true;
        if (other) GetFriction();
    }
    if ((tag == "Wall" || tag == "Enemy") && other) randomVector2 = RandomVector2();
}

void EnemyMove::OnCollisionStay(const engine::Collision2D& collision) {
    engine::Ref<engine::SceneObject> other(collision.gameObject);
    if (!other) return;
    // Redrawing for as long as contact lasts matters because a single draw may repeat the diagonal
    // that is blocked.
    if (other->tag == "Wall" || other->tag == "Enemy") randomVector2 = RandomVector2();
}

engine::Task EnemyMove::GetFriction() {
    co_await engine::Delay(0.5);
    for (;;) {
        engine::Vec2 v = rb->Velocity();
        float s = v.Length();
        // Speeds are floats; the limits are compared in double precision.
        if (static_cast<double>(s) >= 0.3) {
            // With damping 0.3, a speed of 0.95 falls to 0.65, 0.35 and 0.05, and the last is then
            // set to zero. Speeds already under 0.3 skip the cut and stop at once.
            engine::Vec2 cut = v - v.Normalized() * damping;
            rb->SetVelocity(cut);
            if (static_cast<double>(cut.Length()) <= 0.1) {
                rb->SetVelocity({0, 0});
                break;
            }
        } else {
            rb->SetVelocity({0, 0});
            break;
        }
        co_await engine::Delay(1.0f / 60);
    }
    isBeHit = false;
}

engine::Task EnemyMove::CameraEliminate() {
    while (over) {
        // A pooled copy idles here without ending the loop, so culling resumes when it is switched
        // on again.
        if (gameObject().activeInHierarchy()) {
            float L = 2 * CameraSaker::GetCameraSaker()->GetCameraExpand() + 1;
            // A lens size of 10 puts the limit at 21; at exactly the limit the sprite keeps its
            // current state.
            if (distance > L)
                enemy->SpriteRendererSwitch(false);
            else if (distance < L)
                enemy->SpriteRendererSwitch(true);
        }
        co_await engine::NextFrame();
    }
}
