#pragma once
#include <string>

#include "engine/core/Ref.h"
#include "engine/data/Asset.h"

namespace engine {

/// Surface of colliders, shared: every collider that uses it follows a change of its values
/// from the next physics step on (existing contacts too).
///
/// File form (e.g. "materials/ball.physics.json"): {"bounciness": 0.3, "friction": 0.4}; both
/// keys are optional. Scene data refers to it as {"asset": "materials/ball.physics.json"}.
class PhysicsMaterial2D : public Asset {
public:
    /// Share of the normal speed kept by a bounce, 0..1 (two surfaces bounce with the larger value).
    float bounciness = 0;
    /// Coulomb friction, 0 or more (two surfaces combine as the square root of the product).
    float friction = 0.4f;

    /// A material made in code, owned by the engine like a loaded one.
    static Ref<PhysicsMaterial2D> Create(float bounciness = 0, float friction = 0.4f, const std::string& name = "");
};

}  // namespace engine
