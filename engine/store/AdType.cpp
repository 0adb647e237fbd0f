/*
 * Gives each advert kind its name; a value outside the enumerators leaves the switch and yields
 * "Unknown".
 */
#include "engine/store/AdType.h"

namespace engine {

std::string AdTypeName(AdType type) {
    switch (type) {
        case AdType::Banner: return "Banner";
        case AdType::Interstitial: return "Interstitial";
        case AdType::Splash: return "Splash";
        case AdType::RewardVideo: return "RewardVideo";
    }
    return "Unknown";
}

}  // namespace engine
