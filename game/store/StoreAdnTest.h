#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/data/Fields.h"
#include "engine/ui/Button.h"
#include "game/store/PrivacyAnswers.h"

/// A panel of five buttons that exercises the advert network by hand: permissions, initialise,
/// load and show the rewarded video, and the network's demonstration scene.
class StoreAdnTest : public engine::Component {
public:
    /// The panel's own privacy answers, with its `age`.
    using TestControllerWrapper = PrivacyAnswers<StoreAdnTest>;

    /// The user's real age the panel reports (designer data).
    int32_t age = 16;

    static void Describe(engine::Fields<StoreAdnTest>& f) {
        f("initButton", &StoreAdnTest::initButton);
        f("requestPermissionButton", &StoreAdnTest::requestPermissionButton);
        f("storeDemo", &StoreAdnTest::storeDemo);
        f("playRewardVideoButton", &StoreAdnTest::playRewardVideoButton);
        f("loadBannerVerticalButton", &StoreAdnTest::loadBannerVerticalButton);
        f("age", &StoreAdnTest::age);
    }

    // Advert spaces of the store account; nothing on the panel reads them.
    static constexpr int32_t PORTRAIT_BANNER_ID = 1000101;
    static constexpr int32_t LANDSCAPE_BANNER_ID = 1000102;
    static constexpr int32_t PORTRAIT_REWARD_ID = 1000201;
    static constexpr int32_t LANDSCAPE_REWARD_ID = 1000202;
    static constexpr int32_t PORTRAIT_SPLASH_ID = 1000301;
    static constexpr int32_t LANDSCAPE_SPLASH_ID = 1000302;
    static constexpr int32_t PORTRAIT_INTERSTITIAL_ID = 1000401;
    static constexpr int32_t LANDSCAPE_INTERSTITIAL_ID = 1000402;

protected:
    void Start() override;

private:
    void Init();
    /// Writes the initialisation line; the panel keeps no flag.
    static void OnInitedCallback();

    engine::Ref<engine::Button> initButton;
    engine::Ref<engine::Button> requestPermissionButton;
    engine::Ref<engine::Button> storeDemo;
    engine::Ref<engine::Button> playRewardVideoButton;
    engine::Ref<engine::Button> loadBannerVerticalButton;
};
