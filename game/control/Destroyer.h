#pragma once
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/data/Fields.h"

/// Put on effect templates: removes its whole object (children too) one second after it was made,
/// whatever happens to its parent meanwhile.
class Destroyer : public engine::Component {
public:
    static void Describe(engine::Fields<Destroyer>&) {}

    /// Starts the timers of the Destroyers in `clone`, a tree made under a parent that is switched
    /// off and that has therefore not woken (called by whoever made it).
    static void StartTimers(engine::SceneObject& clone);

protected:
    void Awake() override;

private:
    /// Asks the engine to remove the object `destroyTime` seconds from now.
    void StartTimer();

    /// Seconds before the object goes; set when the timer starts.
    float destroyTime = 0;
};
