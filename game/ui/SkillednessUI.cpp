/*
 * Turns clicks on the skill buttons into timed skills with a cool-down. Enabling wires each button
 * to a press routine, which marks its slot as cooling, launches the slot's effect and then
 * animates the button image. The effect is not awaited, so its duration and the cool-down run side
 * by side and meet only in the slot's data.
 */
#include "game/ui/SkillednessUI.h"

#include <stdexcept>

#include "engine/core/Excerpt.h"
#include "engine/core/Transform.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/task/Delay.h"
#include "engine/ui/Image.h"
#include "game/player/PlayerAtk.h"

QUORVEL_COMPONENT(SkillednessUI);

namespace {
constexpr int kSlots = 3;
constexpr int kMagicPotionSlot = 1;
}  // namespace

SkillednessStruct& SkillednessUI::Slot(int i) {
    return FieldRule::At(skillednessStruct, i, *this, "skillednessStruct");
}

engine::SceneObject& SkillednessUI::Preform(int i) const {
    return *FieldRule::At(skillednessPreform, i, *this, "skillednessPreform");
}

// Looks the child up afresh at each call and throws, naming the owning object, when the child or
// its renderer is missing.
engine::SpriteRenderer& SkillednessUI::BlueBall(int i) const {
    engine::SceneObject& owner = Preform(i);
    engine::Transform* child = owner.transform().Find("BlueBall");
    if (!child) throw std::runtime_error("skill slot object '" + engine::Excerpt(owner.name) + "' has no child \"BlueBall\"");
    auto* sprite = child->gameObject().GetComponent<engine::SpriteRenderer>();
    if (!sprite) throw std::runtime_error("\"BlueBall\" of '" + engine::Excerpt(owner.name) + "' has no SpriteRenderer");
    return *sprite;
}

void SkillednessUI::OnEnable() {
    // Read before any listener is added, so a missing ball child or sprite faults here and not at
    // the first press.
    playerColor = BlueBall(kMagicPotionSlot).color;
    // Listeners are added at every enable and never removed: after a second enable a click starts
    // two press routines, and the second finds the slot already cooling.
    engine::Ref<SkillednessUI> self(this);
    for (int i = 0; i < kSlots; ++i) {
        // The lambda holds a Ref and tests it at each click, so a click that finds no component
        // behind it does nothing.
        Slot(i).button->onClick.AddListener([self, i] {
            if (SkillednessUI* ui = self.Get()) ui->IsSkilledness(i);
        });
    }
}

engine::Task SkillednessUI::IsSkilledness(int i) {
    const int cd = Slot(i).CD;
    engine::Ref<engine::Image> image(Slot(i).button->gameObject().GetComponent<engine::Image>());
    float fill = 0;
    if (Slot(i).whetherItIsCooling) co_return;

    // Set before the first wait, so another press during the cool-down returns at the check above.
    Slot(i).whetherItIsCooling = true;
    image->fillAmount = 0;
    if (i == kMagicPotionSlot)
        MagicPotion(i);
    else
        ContinuousReleaseType(i);

    co_await engine::Delay(0.1);
    // Single-precision sums: for some cool-downs the 60 x CD-th value falls just short of 1, so
    // one more step follows (CD 1 takes 61 steps, CD 3 exactly 180).
    const float step = (1.0f / 60) / static_cast<float>(cd);
    // With CD 3 the step is 1/180, giving 180 fills with 179 waits between them. With CD 0 the
    // step is infinite and the first pass ends the loop.
    while (Slot(i).whetherItIsCooling) {
        fill += step;
        image->fillAmount = fill;
        if (fill >= 1) {
            // The last sum can overshoot, so the image is set to exactly 1.
            image->fillAmount = 1;
            break;
        }
        co_await engine::Delay(1.0f / 60);
    }
    // The slot still refuses presses for this last 0.1 s, although its image is already full.
    co_await engine::Delay(0.1);
    Slot(i).whetherItIsCooling = false;
}

engine::Task SkillednessUI::ContinuousReleaseType(int i) {
    // Read once before the wait, so a later change of the field affects only the next press.
    const int duration = Slot(i).timeOfDuration;
    Preform(i).SetActive(true);
    co_await engine::Delay(duration);
    Preform(i).SetActive(false);
}

engine::Task SkillednessUI::MagicPotion(int i) {
    const int duration = Slot(i).timeOfDuration;
    BlueBall(i).color = engine::Color{0, 1, 0, 1};
    engine::Ref<PlayerAtk>(Preform(i).GetComponent<PlayerAtk>())->SetPlayerIsMagicPotion(true);
    co_await engine::Delay(duration);
    // The component is looked up again after the wait, not kept from before it.
    engine::Ref<PlayerAtk>(Preform(i).GetComponent<PlayerAtk>())->SetPlayerIsMagicPotion(false);
    BlueBall(i).color = playerColor;
}
