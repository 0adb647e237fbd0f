#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Fields.h"

namespace engine {
class RigidBody2D;
class PhysicsMaterial2D;
}  // namespace engine

/// The ball's hit points and player level. Scene singleton, registered before the ball's first frame.
class Player : public engine::Component {
public:
    static inline engine::Ref<Player> instance;

    engine::Ref<engine::RigidBody2D> rb;
    int levellocalScale = 0;
    /// Set to 10 before the first frame; stays 0 when the start-up fails.
    int playerHp = 0;
    /// The kill count that must be exceeded for the next level.
    int playerLevelMax = 0;
    /// Row of the level table the next level applies (5 once level 5 is reached).
    int i = 0;
    /// Designer link: the ball's physics material (its bounciness is set to 0.3 at start).
    engine::Ref<engine::PhysicsMaterial2D> material;

    static void Describe(engine::Fields<Player>& f);

    static engine::Ref<Player> GetInstance() { return instance; }
    /// One hit point less; game over at 0 or below (every time).
    void BeHarmed();
    /// One hit point more while the ball has 1 to 99.
    void RecoverHp();
    int GetPlayerHp() const { return playerHp; }
    /// Adds hit points without a cap (the level-up bonus).
    void HpAdd(int count);
    /// Level check with the running kill count: at most one level per call.
    void PlayerLevel(int level);
    /// Applies one level (1 to 5) of the level table.
    void PlayerLevelUp(int level);

protected:
    void Start() override;

private:
    void Initialize();
};
