#pragma once
#include "engine/core/Component.h"
#include "engine/data/Fields.h"
#include "engine/task/Task.h"

/// The main interface: starts the menu music half a second of scaled time after it is switched on.
class MainInterface : public engine::Component {
protected:
    void OnEnable() override { AudioManger(); }

private:
    engine::Task AudioManger();
};
