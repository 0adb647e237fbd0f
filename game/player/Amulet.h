#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/data/Fields.h"
#include "engine/task/Task.h"

/// Guardian orbs: half a second of scaled time after being switched on, three orbs appear 1.5
/// units around the ball (the first straight above, then clockwise every 120 degrees) and turn
/// with it. Switching off destroys the group and its orbs; the next switch-on makes new ones.
class Amulet : public engine::Component {
public:
    /// Designer link: the player ball.
    engine::Ref<engine::SceneObject> player;
    /// Designer link: the orb template (AmuletAte and a trigger collider).
    engine::Ref<engine::SceneObject> fils;
    /// Designer link: the template of the group object that holds the orbs.
    engine::Ref<engine::SceneObject> box;

    static void Describe(engine::Fields<Amulet>& f) {
        f("player", &Amulet::player);
        f("fils", &Amulet::fils);
        f("box", &Amulet::box);
    }

    /// The group made at the last switch-on (tests false once destroyed).
    engine::Ref<engine::SceneObject> Group() const { return boxPreform; }

protected:
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

private:
    /// After 0.5 s places the three orbs into the group held at that moment.
    engine::Task GetAmulet();

    engine::Ref<engine::SceneObject> boxPreform;
};
