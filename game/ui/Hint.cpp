#include "game/ui/Hint.h"

#include "engine/data/ComponentRegistry.h"
#include "engine/task/Delay.h"

QUORVEL_COMPONENT(Hint);

void Hint::OnEnable() {
    thisImage->color = engine::Color{1, 1, 1, 0};
    alpha = 0;
    fadingIn = true;
    IncreasedTransparency();
    ReduceTransparency();
}

engine::Task Hint::IncreasedTransparency() {
    for (;;) {
        alpha += 3;
        thisImage->color = engine::Color{1, 1, 1, alpha / 255};
        if (alpha >= 150) {
            fadingIn = false;
            co_return;
        }
        co_await engine::Delay(1.0f / 60);
    }
}

engine::Task Hint::ReduceTransparency() {
    co_await engine::Delay(2.0);
    // Below about 24 frames a second the fade-in is still running when the hold ends; stepping
    // alpha down beside it would cancel its steps every frame and neither fade would ever end.
    while (fadingIn) co_await engine::Delay(1.0f / 60);
    for (;;) {
        alpha -= 3;
        thisImage->color = engine::Color{1, 1, 1, alpha / 255};
        if (alpha <= 0) break;
        co_await engine::Delay(1.0f / 60);
    }
    Component::gameObject().SetActive(false);
}
