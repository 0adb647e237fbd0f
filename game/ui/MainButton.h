#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/data/Fields.h"
#include "engine/render/Material.h"
#include "engine/task/Task.h"
#include "engine/ui/PointerEvent.h"

/// A main-interface menu button. Pointer enter moves the hover pointer to its row; OnButtonDown
/// opens the linked panel (row 0) or quits (row 2); OnGameGo (the start button) shows the
/// transition image, preloads "SampleScene" held and wipes "_LerpSlider" up to 1, once per
/// frame, then activates the game scene.
class MainButton : public engine::Component {
public:
    /// Row for the hover pointer and role in OnButtonDown: 0 opens a panel, 2 quits, 1 nothing.
    int buttonID = 0;
    /// The panel that button 0 switches on. Its own field: this hides Component::gameObject(),
    /// so the button's own object is reached as Component::gameObject() here.
    engine::Ref<engine::SceneObject> gameObject;

    static void Describe(engine::Fields<MainButton>& f) {
        f("buttonID", &MainButton::buttonID)("gameObject", &MainButton::gameObject)(
            "sceneShader", &MainButton::sceneShader);
        f.Method("OnButtonDown", &MainButton::OnButtonDown);
        f.Method("OnGameGo", &MainButton::OnGameGo);
    }

    void OnButtonDown();
    void OnGameGo();
    void OnPointerEnter(const engine::PointerEvent& event) override;

private:
    /// The shader wipe: one step per frame, whatever the time scale.
    engine::Task SceneShaderChange();

    /// The transition image (off in the scene): an Image whose material has "_LerpSlider".
    engine::Ref<engine::SceneObject> sceneShader;
};
