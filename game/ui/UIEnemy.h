#pragma once
#include "engine/core/Component.h"
#include "engine/data/Fields.h"

/// A spinning icon: while `isUI` is set, turns 20 degrees about its own z axis at every
/// physics step (so it stands still while the time scale is 0).
class UIEnemy : public engine::Component {
public:
    bool isUI = false;

    static void Describe(engine::Fields<UIEnemy>& f) { f("isUI", &UIEnemy::isUI); }

protected:
    void FixedUpdate() override;
};
