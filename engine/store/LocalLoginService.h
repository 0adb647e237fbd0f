#pragma once
#include <memory>
#include <string>

#include "engine/store/LoginService.h"

namespace engine {

class LocalStore;

/// The local store's login: a log-in ends after the configured delay with the configured token,
/// none, or a StoreException; the sign-in notice shows meanwhile.
class LocalLoginService : public LoginService, public std::enable_shared_from_this<LocalLoginService> {
public:
    /// Codes of the local store's own refusals.
    static constexpr int NotInitialised = 40001;
    static constexpr int NotSignedIn = 40002;

    explicit LocalLoginService(LocalStore& store) : store_(store) {}

    void Init(const std::string& clientId) override;
    void LogIn(TokenCallback onDone, ErrorCallback onError) override;
    void FetchProfile(ProfileCallback onDone, ErrorCallback onError) override;

    bool IsInitialised() const { return !clientId_.empty(); }
    bool IsSignedIn() const { return signedIn_; }
    /// Log-ins that have not answered yet.
    int PendingLogIns() const { return pendingLogIns_; }

private:
    LocalStore& store_;
    std::string clientId_;
    bool signedIn_ = false;
    int pendingLogIns_ = 0;
};

}  // namespace engine
