#include "game/ui/GameWin.h"

#include "engine/data/ComponentRegistry.h"
#include "engine/task/Delay.h"
#include "game/audio/AudioController.h"
#include "game/control/GameController.h"
#include "game/control/ScenesManager.h"

QUORVEL_COMPONENT(GameWin);

void GameWin::OnEnable() { StartStretchEffectLessenUpstep(engine::Ref<engine::SceneObject>(&gameObject())); }

engine::Task GameWin::StartStretchEffectLessenUpstep(engine::Ref<engine::SceneObject> obj) {
    obj->SetActive(true);
    float s = 0;
    AudioController::IsPlaySfx(AudioController::AudioHitName::GameWin);
    // The first scale is written before the panel is ever drawn. In single precision the 29th
    // factor is below 0.98, so a 30th (just over 1) ends the loop.
    for (;;) {
        s += 1.0f / 30;
        obj->transform().SetLocalScale({s, s, s});
        if (static_cast<double>(s) >= 0.98) break;
        co_await engine::Delay(1.0f / 60);
    }
    GameController::GetInstance()->PauseGame();
}

void GameWin::GmaeWin() {
    GameController::GetInstance()->ResumeGame();
    ScenesManager::GetScenesManager()->OnLoadScene("MainInterface");
}
