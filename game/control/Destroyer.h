#pragma once
#include "engine/core/Component.h"
#include "engine/data/Fields.h"

/// Put on effect templates: removes its whole object (children too) one second after its first frame.
class Destroyer : public engine::Component {
public:
    static void Describe(engine::Fields<Destroyer>&) {}

protected:
    void Start() override;

private:
    /// Seconds before the object goes; set before the first frame.
    float destroyTime = 0;
};
