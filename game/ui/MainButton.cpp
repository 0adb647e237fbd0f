/*
 * Handles a menu button's hover and clicks, and the wipe that leads into the game scene. Starting
 * the game first requests a held load, then animates the transition material, and the final wipe
 * step activates that scene. The wipe waits by frames, so its length depends on the frame rate.
 */
#include "game/ui/MainButton.h"

#include <stdexcept>

#include "engine/core/Excerpt.h"
#include "engine/core/Application.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/task/Delay.h"
#include "engine/ui/Image.h"
#include "game/control/ScenesManager.h"
#include "game/ui/ButtonBg.h"

QUORVEL_COMPONENT(MainButton);

void MainButton::OnPointerEnter(const engine::PointerEvent&) { ButtonBg::GetButtonBg()->ButtonPointer(buttonID); }

void MainButton::OnButtonDown() {
    if (buttonID == 0) gameObject->SetActive(true);
    if (buttonID == 2) engine::Application::Quit();
}

void MainButton::OnGameGo() {
    sceneShader->SetActive(true);
    // Requested before the wipe so that loading can overlap the animation; the wipe's last step
    // relies on this request.
    ScenesManager::GetScenesManager()->OnAsyncLoadScene("SampleScene");
    SceneShaderChange();
}

engine::Task MainButton::SceneShaderChange() {
    auto* image = sceneShader->GetComponent<engine::Image>();
    if (!image) throw std::runtime_error("MainButton: the transition image '" + engine::Excerpt(sceneShader->name) + "' has no Image");
    engine::Ref<engine::Material> material = image->material;
    material->SetFloat("_LerpSlider", 0.01f);
    if (!material) co_return;
    float value = material->GetFloat("_LerpSlider");
    // In single precision the 33rd value falls just short of 1: 34 values, 33 frame waits.
    while (material) {
        // Starting from 0.01, the first value written here is 0.04.
        value += 0.03f;
        material->SetFloat("_LerpSlider", value);
        if (value >= 1.0f) {
            ScenesManager::GetScenesManager()->OnLoadScene("SampleScene");
            co_return;
        }
        co_await engine::NextFrame();
    }
}
