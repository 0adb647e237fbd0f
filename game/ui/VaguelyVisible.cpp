#include "game/ui/VaguelyVisible.h"

#include <stdexcept>

#include "engine/core/Excerpt.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/task/Delay.h"

QUORVEL_COMPONENT(VaguelyVisible);

void VaguelyVisible::Start() {
    text = GetComponent<engine::Text>();
    if (!text) throw std::runtime_error("VaguelyVisible: '" + engine::Excerpt(gameObject().name) + "' has no Text");
    alpha = 1;
    LossOfTransparency();
}

// Each leg writes 36 values in single precision: down to just above 0.28 (the 35th is still
// just above 0.3), and back up to exactly 1. The next leg starts in the same frame.
engine::Task VaguelyVisible::LossOfTransparency() {
    for (;;) {
        alpha -= 0.02f;
        text->SetAlpha(alpha);
        if (alpha <= minAlpha) break;
        co_await engine::Delay(1.0f / 60);
    }
    IncreasedTransparency();
}

engine::Task VaguelyVisible::IncreasedTransparency() {
    for (;;) {
        alpha += 0.02f;
        text->SetAlpha(alpha);
        if (alpha >= maxAlpha) break;
        co_await engine::Delay(1.0f / 60);
    }
    LossOfTransparency();
}
