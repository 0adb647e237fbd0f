#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/data/Fields.h"
#include "engine/ui/Text.h"

/// The game scene's pause button: opens and closes the pause panel and writes the global time
/// scale itself (0 / 1), keeping its own pause flag. When switched on, it requests the held
/// preload of "MainInterface" that the end panels and the rewarded video later activate.
class PauseButton : public engine::Component {
public:
    /// The pause panel's object (carries PausePanel), off at the start.
    engine::Ref<engine::SceneObject> pauseMenu;
    /// The button's label.
    engine::Ref<engine::Text> uiText;

    static void Describe(engine::Fields<PauseButton>& f) {
        f("pauseMenu", &PauseButton::pauseMenu)("uiText", &PauseButton::uiText);
        f.Method("OnPauseMenu", &PauseButton::OnPauseMenu);
    }

    /// Bound to the button's click: pause with the panel open, or close it and resume.
    void OnPauseMenu();
    bool IsPaused() const { return isPause; }

protected:
    void OnEnable() override;

private:
    bool isPause = false;
};
