#include "game/control/Reset.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/data/ComponentRegistry.h"

QUORVEL_COMPONENT(Reset);

void Reset::OnEnable() {
    // The listener holds the component weakly: a click after it is gone reports a missing reference.
    engine::Ref<Reset> self(this);
    Button->onClick.AddListener([self] { self->OnGameOve(); });
}

void Reset::OnGameOve() {
    engine::Application::Quit();
    engine::Log::Info("退出游戏");
}
