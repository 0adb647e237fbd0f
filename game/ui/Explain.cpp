#include "game/ui/Explain.h"

#include <stdexcept>

#include "engine/core/Excerpt.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/task/Delay.h"

QUORVEL_COMPONENT(Explain);

void Explain::OnEnable() {
    image = GetComponent<engine::Image>();
    if (!image) throw std::runtime_error("Explain: the panel '" + engine::Excerpt(Component::gameObject().name) + "' has no Image");
    // The text shows only where the panel has wiped in, not over what lies behind the panel.
    if (text) text->mask = image;
    engine::Ref<engine::Material> material = image->material;
    material->SetFloat("_LerpSlider", 0.01f);
    if (material) floatValue = material->GetFloat("_LerpSlider");
    LerpSliderChange(material);
}

engine::Task Explain::LerpSliderChange(engine::Ref<engine::Material> material) {
    // In single precision the 49th value is just under 0.99, so a 50th (just under 1.01) ends it.
    for (;;) {
        floatValue += 0.02f;
        material->SetFloat("_LerpSlider", floatValue);
        text->color = engine::Color{1, 1, 1, floatValue};
        // Tested after both writes, so the final step of about 1.01 still reaches the material and
        // the text.
        if (floatValue >= 1.0f) break;
        co_await engine::NextFrame();
    }
    button->SetActive(true);
}
