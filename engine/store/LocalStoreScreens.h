#pragma once
#include <memory>

namespace engine {

class LocalRewardVideoAd;

/// The local store's own screens: the sign-in notice while a log-in runs, and the full-screen
/// rewarded video with its countdown and skip control. Without a renderer nothing is drawn; the
/// screens keep their state all the same.
class LocalStoreScreens {
public:
    void ShowSignIn();
    void HideSignIn();
    bool SignInShown() const { return signIn_; }

    void OpenVideo(std::shared_ptr<LocalRewardVideoAd> ad);
    /// Closes the video screen if it shows `ad`.
    void CloseVideo(const LocalRewardVideoAd* ad);
    /// The advert on screen, or null.
    LocalRewardVideoAd* ShownVideo() const { return video_.get(); }

    /// Brings the drawn screens up to date (once a frame).
    void Refresh();

private:
    bool signIn_ = false;
    std::shared_ptr<LocalRewardVideoAd> video_;
};

}  // namespace engine
