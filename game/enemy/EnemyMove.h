#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector.h"
#include "engine/data/Fields.h"
#include "engine/task/Task.h"

namespace engine {
class RigidBody2D;
class CapsuleCollider2D;
}  // namespace engine

class Enemy;

/// Enemy steering by kind, knock-back contacts with friction, and off-screen culling of the sprite.
class EnemyMove : public engine::Component {
public:
    /// The last movement component that woke.
    static inline engine::Ref<EnemyMove> instance;

    engine::Ref<Enemy> enemy;
    engine::Ref<engine::RigidBody2D> rb;
    engine::Ref<engine::CapsuleCollider2D> collider2D;
    /// Designer link: the player ball.
    engine::Ref<engine::Transform> player;
    /// Enemy.ac as a float, taken at wake.
    float speed = 0;
    /// Designer value: while set, the kind steering is skipped.
    bool isDead = false;
    /// Marks a boss satellite (set by the boss's summoning, never cleared).
    bool isBossPrefab = false;
    /// Knocked back: set by a knock-back contact, cleared when a friction routine ends.
    bool isBeHit = false;
    /// Frozen by the freeze field.
    bool isStopMoving = false;
    /// The wandering diagonal, each component -1 or +1.
    engine::Vec2 randomVector2;
    /// Unit vector toward the ball and distance to it, each physics step.
    engine::Vec2 direction;
    float distance = 0;
    float mass = 0;
    /// Divides every translation speed.
    float dynamicMove = 0;
    /// Velocity cut of each friction step.
    float damping = 0.3f;
    /// Orbit radius of a boss satellite.
    int radius = 0;
    /// Keeps the culling routine running; false once the object is destroyed.
    bool over = false;

    static void Describe(engine::Fields<EnemyMove>& f);

    /// Freeze switch of the freeze field.
    void SetIsStop(bool stop) { isStopMoving = stop; }
    int Radius() const { return radius; }
    void SetRadius(int r) { radius = r; }

    /// Off-screen culling: hides the sprite beyond 2 x lens size + 1 from the ball, every frame.
    engine::Task CameraEliminate();
    void MovementEnemy();
    void MovementEnemyThree();
    void MovementEnemyFour();
    void MovementEnemyBoss();
    void MovementBossEnemyPrefab();
    /// One of the four diagonals (+-1, +-1).
    engine::Vec2 RandomVector2();

protected:
    void Awake() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const engine::Collision2D& collision) override;
    void OnCollisionStay(const engine::Collision2D& collision) override;
    void OnDestroy() override;

private:
    void Initialize();
    /// Knock-back friction: 0.5 s, then cut the velocity by `damping` every 17 ms until it stops.
    engine::Task GetFriction();
};
