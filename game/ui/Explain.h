#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/data/Fields.h"
#include "engine/render/Material.h"
#include "engine/task/Task.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

/// The explanation panel: each opening raises the shared material's "_LerpSlider" frame by frame
/// from 0.01 while the explanation text fades in with it, then shows the panel's button. The text
/// is drawn only inside the part of the panel that has wiped in.
class Explain : public engine::Component {
public:
    static void Describe(engine::Fields<Explain>& f) { f("text", &Explain::text)("button", &Explain::button); }

protected:
    void OnEnable() override;

private:
    /// Runs once per frame, whatever the time scale.
    engine::Task LerpSliderChange(engine::Ref<engine::Material> material);

    engine::Ref<engine::Text> text;
    /// Off in the scene; switched on when the reveal ends and never off again.
    engine::Ref<engine::SceneObject> button;
    engine::Ref<engine::Image> image;
    float floatValue = 0;
};
