#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/data/Fields.h"

/// Lets a button close an interface panel: Close() switches `panel` off.
class ClosePanel : public engine::Component {
public:
    engine::Ref<engine::SceneObject> panel;

    static void Describe(engine::Fields<ClosePanel>& f) {
        f("panel", &ClosePanel::panel);
        f.Method("Close", &ClosePanel::Close);
    }

    void Close() { panel->SetActive(false); }
};
