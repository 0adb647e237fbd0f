#include "game/ui/PauseButton.h"

#include "engine/core/Time.h"
#include "engine/data/ComponentRegistry.h"
#include "game/control/ScenesManager.h"

QUORVEL_COMPONENT(PauseButton);

void PauseButton::OnEnable() { ScenesManager::GetScenesManager()->OnAsyncLoadScene("MainInterface"); }

void PauseButton::OnPauseMenu() {
    // The flag is the button's own: it does not look at the game state, so closing the panel
    // resumes play even behind an end panel that paused it.
    if (isPause) {
        isPause = false;
        pauseMenu->SetActive(false);
        uiText->SetText("暂停");
        engine::Time::SetTimeScale(1);
    } else {
        isPause = true;
        pauseMenu->SetActive(true);
        uiText->SetText("恢复");
        engine::Time::SetTimeScale(0);
    }
}
