#include "game/ui/GameOver.h"

#include "engine/data/ComponentRegistry.h"
#include "engine/task/Delay.h"
#include "game/control/GameController.h"
#include "game/control/ScenesManager.h"

// The advert set-up joins the build with the store code; until then there is nothing to ask.
#if __has_include("game/store/StoreAdvertisingAccess.h")
#include "game/store/StoreAdvertisingAccess.h"
#define QUORVEL_HAS_ADVERTS 1
#else
#define QUORVEL_HAS_ADVERTS 0
#endif

QUORVEL_COMPONENT(GameOver);

void GameOver::OnEnable() {
    alpha = 0;
    IncreasedTransparency();
}

engine::Task GameOver::IncreasedTransparency() {
    // In single precision the 60th value falls just short of 1, so a 61st step follows.
    for (;;) {
        alpha += 1.0f / 60;
        text->SetAlpha(alpha);
        if (alpha >= maxAlpha) break;
        co_await engine::Delay(1.0f / 60);
    }
    GameController::GetInstance()->PauseGame();
    GmaeOver();
}

void GameOver::GmaeOver() {
#if QUORVEL_HAS_ADVERTS
    if (auto access = StoreAdvertisingAccess::GetInstance()) access->OnLoadBannerVertical();
#endif
}

void GameOver::MainMenu() {
    GameController::GetInstance()->ResumeGame();
    ScenesManager::GetScenesManager()->OnLoadScene("MainInterface");
}
