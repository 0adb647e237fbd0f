#pragma once
#include "engine/core/Component.h"
#include "engine/data/Fields.h"

/// Frame-rate setter: asks for 120 frames per second each time it is enabled.
class FPSSample : public engine::Component {
public:
    static constexpr int targetFrameRate = 120;

protected:
    void OnEnable() override;
};
