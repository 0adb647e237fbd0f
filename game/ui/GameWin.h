#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/data/Fields.h"
#include "engine/task/Task.h"
#include "engine/ui/Button.h"

/// The win panel (entry 0 of GameController.UI): when switched on, plays "GameWin", grows from
/// nothing to full size over about half a second of scaled time, then pauses the game.
class GameWin : public engine::Component {
public:
    /// The panel's button; its scene binding calls GmaeWin.
    engine::Ref<engine::Button> gameWinButton;

    static void Describe(engine::Fields<GameWin>& f) {
        f("gameWinButton", &GameWin::gameWinButton);
        f.Method("GmaeWin", &GameWin::GmaeWin);
    }

    /// Resume time, then activate the held "MainInterface".
    void GmaeWin();

protected:
    void OnEnable() override;

private:
    engine::Task StartStretchEffectLessenUpstep(engine::Ref<engine::SceneObject> obj);
};
