#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/store/UserProfile.h"

namespace engine {

/// How the local desktop store answers: the simulated outcomes of config/store.json ("local").
/// Delays are seconds of unscaled time, so the store answers while the game is paused.
struct LocalStoreSettings {
    enum class LoginOutcome { Token, None, Error };
    enum class VideoOutcome { Completed, Skipped, Error, Closed };

    struct ComplianceResult {
        int code = 500;
        std::optional<std::string> message;
    };

    double loginDelaySeconds = 0.5;
    LoginOutcome loginOutcome = LoginOutcome::Token;
    /// The token a successful log-in yields; a secret, never logged.
    std::string loginToken = "local-access-token";
    int loginErrorCode = 2001;
    std::string loginErrorMessage = "login failed";

    double profileDelaySeconds = 0.2;
    /// None: the profile fetch yields none.
    std::optional<UserProfile> profile = UserProfile{"local-user", "Player", ""};

    double complianceDelaySeconds = 0.3;
    /// Each check ends with the next result; the last one repeats.
    std::vector<ComplianceResult> complianceResults = {ComplianceResult{}};

    double advertInitDelaySeconds = 0.5;
    double adLoadDelaySeconds = 0.3;
    /// After the load callback, until the cached callback.
    double adCachedDelaySeconds = 0.2;
    bool adLoadSucceeds = true;
    int adLoadErrorCode = 40020;
    std::optional<std::string> adLoadErrorMessage;

    /// Length of the video's countdown.
    double videoSeconds = 3;
    /// What ends a headless showing when its countdown runs out. With a window the countdown's end
    /// completes the video (unless this is Error or Closed) and the skip control skips it.
    VideoOutcome videoOutcome = VideoOutcome::Skipped;
    bool rewardVerified = true;
};

}  // namespace engine
