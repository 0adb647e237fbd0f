#include "game/ui/PausePanel.h"

#include <stdexcept>
#include <vector>

#include "engine/core/Excerpt.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/task/Delay.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioController.h"

QUORVEL_COMPONENT(PausePanel);

void PausePanel::OnEnable() {
    image = GetComponent<engine::Image>();
    if (!image) throw std::runtime_error("PausePanel: the panel '" + engine::Excerpt(gameObject().name) + "' has no Image");
    // The panel's texts show only where the panel has unrolled, not below its edge.
    std::vector<engine::Text*> texts;
    gameObject().GetComponentsInChildren(texts, true);
    for (engine::Text* t : texts) t->mask = image;
    engine::Ref<engine::Material> material = image->material;
    material->SetFloat("_Silder", 0.6f);
    musicToggle->SetActive(false);
    sfxToggle->SetActive(false);
    button->SetActive(false);
    if (material) floatValue = material->GetFloat("_Silder");
    LerpSliderChange(material);
}

engine::Task PausePanel::LerpSliderChange(engine::Ref<engine::Material> material) {
    // In single precision the 20th value is just above 0.4, so 21 values are written. A second
    // opening during a reveal steps the same value, which then falls twice as fast.
    for (;;) {
        floatValue -= 0.01f;
        material->SetFloat("_Silder", floatValue);
        if (static_cast<double>(floatValue) <= 0.4) break;
        co_await engine::NextFrame();
    }
    musicToggle->SetActive(true);
    sfxToggle->SetActive(true);
    button->SetActive(true);
}

void PausePanel::MusicToggle(int i) {
    if (i == 0 || i == 1) AudioController::AudioToggle(i);
}
