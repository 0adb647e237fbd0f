#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/data/Fields.h"

namespace engine {
class TrailRenderer;
}

/// The ball's trail: keeps the trail's start width equal to the ball's size (its local scale x),
/// with an end width of 0.1, and writes them only when the size changes.
class FireballEffect : public engine::Component {
public:
    /// Designer link: the player ball.
    engine::Ref<engine::SceneObject> player;
    /// Designer link: the trail whose widths are set.
    engine::Ref<engine::TrailRenderer> trailRenderer;

    static void Describe(engine::Fields<FireballEffect>& f) {
        f("player", &FireballEffect::player);
        f("trailRenderer", &FireballEffect::trailRenderer);
    }

    /// The start width last applied (0 until the first change).
    float NewVector3() const { return newVector3; }
    /// Applies a start width: a value different from the last one (compared exactly) is stored and
    /// sets the trail's start width to it and its end width to 0.1; an equal value does nothing.
    void SetNewVector3(float value);

protected:
    void Update() override;

private:
    float newVector3 = 0;
};
