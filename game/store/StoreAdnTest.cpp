#include "game/store/StoreAdnTest.h"

#include <memory>

#include "engine/core/Log.h"
#include "engine/runtime/SceneManager.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/store/Store.h"
#include "game/store/AdvertSetup.h"
#include "game/store/RewardVideo.h"

QUORVEL_COMPONENT(StoreAdnTest);

void StoreAdnTest::Start() {
    // A missing button throws here: the buttons wired before it keep their listeners.
    requestPermissionButton->onClick.AddListener([] { engine::Store::Adverts().RequestPermissionsIfNecessary(); });
    engine::Ref<StoreAdnTest> self(this);
    // Clearing first leaves Init as the button's only code-added listener; the permission and demo
    // buttons keep what they had.
    initButton->onClick.RemoveAllListeners();
    initButton->onClick.AddListener([self] { self->Init(); });
    playRewardVideoButton->onClick.RemoveAllListeners();
    playRewardVideoButton->onClick.AddListener([] { RewardVideo::Show(); });
    loadBannerVerticalButton->onClick.RemoveAllListeners();
    // Despite the button's name this loads the rewarded video, which then shows itself once
    // loaded.
    loadBannerVerticalButton->onClick.AddListener([] { RewardVideo::Load(); });
    storeDemo->onClick.AddListener([] { engine::SceneManager::LoadScene("StoreAdDemo"); });
}

void StoreAdnTest::Init() {
    auto answers = std::make_shared<TestControllerWrapper>(engine::Ref<StoreAdnTest>(this));
    // The line needs no panel: it is written even when the panel is gone before the answer comes.
    engine::Store::Adverts().Init(AdvertSetup::BuildConfig(), answers, [] { OnInitedCallback(); });
}

void StoreAdnTest::OnInitedCallback() { engine::Log::Info(AdvertSetup::kInitedLine); }
