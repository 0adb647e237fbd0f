#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/data/Fields.h"
#include "game/control/FieldRule.h"

/// The game-state singleton of the game scene: switches on the win or game-over panel and pauses
/// or resumes play through the global time scale. It keeps no other state.
class GameController : public engine::Component {
public:
    /// End panels: entry 0 the win panel, entry 1 the game-over panel (both start switched off).
    std::vector<engine::Ref<engine::SceneObject>> UI;

    static void Describe(engine::Fields<GameController>& f) {
        f("UI", &GameController::UI);
        FieldRule::Entries(f, &GameController::UI, 2, "the win panel and the game-over panel");
        f.Method("GameWin", &GameController::GameWin);
        f.Method("GameOver", &GameController::GameOver);
        f.Method("PauseGame", &GameController::PauseGame);
        f.Method("ResumeGame", &GameController::ResumeGame);
    }

    /// The registered controller (absent once destroyed with its scene).
    static engine::Ref<GameController> GetInstance() { return instance; }

    /// Logs "GameWin", then switches the win panel (UI entry 0) on. Without that panel (its
    /// object gone), the game ends as the panel's button would end it: see EndWithoutPanel.
    void GameWin();
    /// Switches the game-over panel (UI entry 1) on; without it, the same as GameWin.
    void GameOver();
    /// Global time scale 0.
    void PauseGame();
    /// Global time scale 1, whoever set it to 0.
    void ResumeGame();

protected:
    void Awake() override;

private:
    /// Switches UI entry `index` on, or ends the game without it.
    void ShowPanel(long long index);
    /// Logs `fault` (naming the field and the entry) and shows it, resumes time and goes back to
    /// the main interface, once: later wins and game overs of this game do nothing more.
    void EndWithoutPanel(const std::string& fault);

    static inline engine::Ref<GameController> instance;
    bool endingWithoutPanel = false;
};
