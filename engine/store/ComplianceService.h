#pragma once
#include <functional>
#include <optional>
#include <string>

#include "engine/store/ComplianceConfig.h"

namespace engine {

/// The store's play-time compliance service. A check ends later, on the main thread, with a call
/// of the result callback given to Init.
class ComplianceService {
public:
    /// Result codes the service reports.
    static constexpr int LoginSuccess = 500;         // the check passed
    static constexpr int Exited = 1000;              // the user left the check
    static constexpr int SwitchAccount = 1001;       // the user asked to change accounts
    static constexpr int PeriodRestriction = 1030;   // play is not allowed at the present time
    static constexpr int PlayTimeLimit = 1050;       // the day's play time is used up
    static constexpr int RealNameStopped = 9002;     // real-name verification was stopped

    /// `message` may be none.
    using ResultCallback = std::function<void(int code, const std::optional<std::string>& message)>;

    virtual ~ComplianceService() = default;

    /// Takes the configuration and registers `onResult`, which stays registered for the rest of the
    /// run and is called whenever a check ends. A later Init replaces both.
    virtual void Init(const ComplianceConfig& config, ResultCallback onResult) = 0;
    /// The configuration the service works with; Init copies its argument here.
    virtual ComplianceConfig& SharedConfig() = 0;
    /// Starts a check for `userId`; `notStoreUser` marks an identifier that is not a store account.
    virtual void StartCheck(const std::string& userId, bool notStoreUser) = 0;
    /// Starts a check through the signed-in store account.
    virtual void StartCheckWithStoreAccount(const std::string& userId) = 0;
};

}  // namespace engine
