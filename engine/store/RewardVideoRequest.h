#pragma once
#include <cstdint>
#include <string>

namespace engine {

/// What a rewarded video is requested with.
struct RewardVideoRequest {
    /// The advert space of the video (a store setting).
    int32_t spaceId = 0;
    /// Free text passed through to the reward callback's server check.
    std::string extra;
    std::string rewardName;
    int32_t rewardCount = 0;
    std::string userId;
};

}  // namespace engine
