#pragma once
#include <memory>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace engine {

class Image;
class LocalRewardVideoAd;
class Text;

/// The local store's own screens, drawn over everything on interface canvases that survive scene
/// loads: a sign-in notice while a log-in runs, and the full-screen rewarded video with its
/// countdown, a progress bar and a skip control. They are built on first use; in headless runs
/// they draw into the offscreen picture (screenshots) and work the same.
///
/// Object names, for clicks by name (EventSystem::ClickObject): "StoreSignInNotice",
/// "StoreRewardVideo" (the video area: a tap is OnAdClick), "StoreRewardVideoSkip" (the skip
/// control), "StoreRewardVideoCountdown".
class LocalStoreScreens {
public:
    LocalStoreScreens();
    ~LocalStoreScreens();

    void ShowSignIn();
    void HideSignIn();
    bool SignInShown() const { return signInShown_; }

    void OpenVideo(std::shared_ptr<LocalRewardVideoAd> ad);
    /// Closes the video screen if it shows `ad`.
    void CloseVideo(const LocalRewardVideoAd* ad);
    /// The advert on screen, or null.
    LocalRewardVideoAd* ShownVideo() const { return video_.get(); }
    /// The countdown text on screen ("" when the video screen is closed).
    std::string CountdownText() const;

    /// Brings the countdown, the progress bar and the notice's dots up to date (once a frame).
    void Refresh();

private:
    SceneObject* SignInScreen();
    SceneObject* VideoScreen();

    bool signInShown_ = false;
    std::shared_ptr<LocalRewardVideoAd> video_;
    double videoSeconds_ = 0;
    Ref<SceneObject> signIn_;
    Ref<Text> signInText_;
    Ref<SceneObject> videoScreen_;
    Ref<Text> countdown_;
    Ref<Image> progress_;
};

}  // namespace engine
