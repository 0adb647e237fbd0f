#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/data/Fields.h"
#include "engine/render/Material.h"
#include "engine/task/Task.h"
#include "engine/ui/Image.h"

/// The pause panel: each opening hides its toggles and button, runs the shared material's
/// "_Silder" down from 0.6 frame by frame (also while paused), then shows them again.
class PausePanel : public engine::Component {
public:
    static void Describe(engine::Fields<PausePanel>& f) {
        f("musicToggle", &PausePanel::musicToggle)("sfxToggle", &PausePanel::sfxToggle)("button", &PausePanel::button);
        f.Method("MusicToggle", &PausePanel::MusicToggle);
    }

    /// Bound to the mute toggles: 0 flips the music's mute, 1 the effects'; others do nothing.
    void MusicToggle(int i);

protected:
    void OnEnable() override;

private:
    engine::Task LerpSliderChange(engine::Ref<engine::Material> material);

    engine::Ref<engine::SceneObject> musicToggle;
    engine::Ref<engine::SceneObject> sfxToggle;
    engine::Ref<engine::SceneObject> button;
    engine::Ref<engine::Image> image;
    float floatValue = 0;
};
