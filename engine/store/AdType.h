#pragma once
#include <string>

namespace engine {

/// Kinds of advert the network serves.
enum class AdType { Banner, Interstitial, Splash, RewardVideo };

/// The kind's name: "Banner", "Interstitial", "Splash", "RewardVideo".
std::string AdTypeName(AdType type);

}  // namespace engine
