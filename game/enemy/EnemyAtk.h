#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/data/Fields.h"
#include "engine/task/Task.h"

/// An enemy shooter: while its enemy is active it fires a bullet aimed at the ball every 3 s of
/// scaled time. The active flag is tested before each wait, so a shooter switched off during a
/// wait still fires once when it ends.
class EnemyAtk : public engine::Component {
public:
    /// Designer link: the player ball, the target of the aim.
    engine::Ref<engine::Transform> player;
    /// Designer link: the bullet template cloned at each shot.
    engine::Ref<engine::SceneObject> bulletPrefab;
    /// Designer link: the object under which fired bullets are placed.
    engine::Ref<engine::SceneObject> bulletParent;

    static void Describe(engine::Fields<EnemyAtk>& f) {
        f("player", &EnemyAtk::player);
        f("bulletPrefab", &EnemyAtk::bulletPrefab);
        f("bulletParent", &EnemyAtk::bulletParent);
    }

    /// The bullet's turn (degrees) that points its up axis from `from` at `to`; along +x when they meet.
    static float AimRotation(engine::Vec3 from, engine::Vec3 to);

protected:
    void OnEnable() override;

private:
    engine::Task EnemyAttack();
    void Fire();
};
