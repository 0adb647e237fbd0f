#pragma once
#include "engine/core/Component.h"
#include "engine/data/Fields.h"

/// An enemy bullet: flies along its own up axis at 14 units per second of scaled time, is
/// destroyed by walls, and on reaching the ball plays "PlayerHit", takes one hit point and goes.
/// Enemies and everything else are passed through.
class EnemyBullet : public engine::Component {
public:
    static void Describe(engine::Fields<EnemyBullet>&) {}

    /// Flight speed in units per second (14 once enabled).
    int Speed() const { return speed; }

protected:
    void OnEnable() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider2D& other) override;

private:
    int speed = 0;
};
