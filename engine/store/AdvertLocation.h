#pragma once

namespace engine {

/// A device position the privacy answers may report to the advert network.
struct AdvertLocation {
    double latitude = 0;
    double longitude = 0;
};

}  // namespace engine
