#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Fields.h"
#include "engine/task/Task.h"
#include "engine/ui/Text.h"

/// The game-over panel (entry 1 of GameController.UI): when switched on, its text fades in over
/// about a second of scaled time; then the game pauses and the rewarded video is requested.
class GameOver : public engine::Component {
public:
    /// The game-over text whose alpha the fade raises.
    engine::Ref<engine::Text> text;

    static void Describe(engine::Fields<GameOver>& f) {
        f("text", &GameOver::text);
        f.Method("GmaeOver", &GameOver::GmaeOver);
        f.Method("MainMenu", &GameOver::MainMenu);
    }

    /// Asks the advert set-up, when one is registered and alive, for the rewarded video.
    void GmaeOver();
    /// Bound to the panel's button: resume time, then activate the held "MainInterface".
    void MainMenu();

protected:
    void OnEnable() override;

private:
    engine::Task IncreasedTransparency();

    float alpha = 0;
    float maxAlpha = 1;
};
