#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/data/Fields.h"

/// Places the designer-made contact effects: the collision effect on whatever won the contact,
/// and the kill effect where a defeated enemy stood.
class EffectsController : public engine::Component {
public:
    /// Template of the collision effect.
    engine::Ref<engine::SceneObject> collisionEffects;
    /// Template of the kill effect.
    engine::Ref<engine::SceneObject> outEffects;

    static void Describe(engine::Fields<EffectsController>& f) {
        f("collisionEffects", &EffectsController::collisionEffects);
        f("outEffects", &EffectsController::outEffects);
    }

    /// The registered controller (absent once destroyed with its scene).
    static engine::Ref<EffectsController> GetEffectsController() { return instance; }

    /// Clones the collision effect as a child of `transform`, with the template's own local pose;
    /// it moves with that parent from then on.
    void SetCollisionEffects(engine::Transform& transform);
    /// Clones the kill effect under `transform` (the defeated enemy), then moves it under this
    /// controller's object keeping its world pose, so it neither follows nor vanishes with the enemy.
    void SetOutEffects(engine::Transform& transform);

protected:
    void Awake() override;

private:
    static inline engine::Ref<EffectsController> instance;
};
