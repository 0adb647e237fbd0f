/*
 * Animates a bonus popup and passes the amount on only when it has sunk; UIDown uses references
 * that OnEnable fills, so the object must be switched on first.
 */
#include "game/ui/HpAdd.h"

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/task/Delay.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/PlayerHpText.h"

QUORVEL_COMPONENT(HpAdd);

void HpAdd::Describe(engine::Fields<HpAdd>&) {}

void HpAdd::OnEnable() {
    rectTransform = engine::Ref<engine::RectTransform>(GetComponent<engine::RectTransform>());
    uiText = engine::Ref<engine::Text>(GetComponent<engine::Text>());
}

void HpAdd::UIDown(int addCount) {
    engine::Vec3 p = transform().LocalPosition();
    p.y += 50;
    transform().SetLocalPosition(p);
    // A finished run leaves the text faded out, so each new one restores full alpha.
    uiText->SetAlpha(1);
    UIDownRoutine(addCount);
}

engine::Task HpAdd::UIDownRoutine(int addCount) {
    uiText->SetText("+" + std::to_string(addCount));
    co_await engine::Delay(1.0);
    for (;;) {
        engine::Vec2 anchored = rectTransform->AnchoredPosition();
        anchored.y -= 1;
        rectTransform->SetAnchoredPosition(anchored);
        uiText->SetAlpha(uiText->alpha() - 0.02f);
        // If the lift leaves the anchored height at 50, this takes 50 steps, and 50 times 0.02
        // brings alpha from 1 to about 0 at the same moment.
        if (rectTransform->AnchoredPosition().y <= 0) break;
        co_await engine::Delay(1.0f / 30);
    }
    PlayerHpText::GetPlayerHpText()->UpdateHpMax(addCount);
    gameObject().SetActive(false);
}
