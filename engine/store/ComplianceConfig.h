#pragma once
#include <string>

namespace engine {

/// Settings of the play-time compliance service.
struct ComplianceConfig {
    /// The game's identifier at the store (the store client identifier).
    std::string gameId;
    /// Whether the service's own screens offer a switch-account button.
    bool showSwitchAccount = false;
};

}  // namespace engine
