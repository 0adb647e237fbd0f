#pragma once
#include "engine/core/Component.h"
#include "engine/data/Fields.h"

/// Boot-scene start-up without store services: before its first frame, preloads "MainInterface"
/// through the scene switcher and activates it at once.
class BootStart : public engine::Component {
protected:
    void Start() override;
};
