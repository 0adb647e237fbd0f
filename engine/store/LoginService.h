#pragma once
#include <functional>
#include <optional>
#include <string>

#include "engine/store/AccessToken.h"
#include "engine/store/StoreException.h"
#include "engine/store/StoreOperation.h"
#include "engine/store/UserProfile.h"

namespace engine {

/// The game store's login service. Every answer comes later, on the main thread.
class LoginService {
public:
    using TokenCallback = std::function<void(std::optional<AccessToken>)>;
    using ProfileCallback = std::function<void(std::optional<UserProfile>)>;
    using ErrorCallback = std::function<void(const StoreException&)>;

    virtual ~LoginService() = default;

    /// Sets the store client identifier; call before logging in.
    virtual void Init(const std::string& clientId) = 0;
    /// Signs the user in with the default permissions: `onDone` gets the access token, or none when
    /// the sign-in ended without one; `onError` gets the store's failure.
    virtual void LogIn(TokenCallback onDone, ErrorCallback onError) = 0;
    /// Fetches the signed-in user's profile: `onDone` gets it, or none.
    virtual void FetchProfile(ProfileCallback onDone, ErrorCallback onError) = 0;

    /// `co_await` form of LogIn: yields the token or none, throws StoreException.
    StoreOperation<std::optional<AccessToken>> LogInAsync() {
        return StoreOperation<std::optional<AccessToken>>(
            [this](auto onDone, auto onError) { LogIn(std::move(onDone), std::move(onError)); });
    }
    /// `co_await` form of FetchProfile: yields the profile or none, throws StoreException.
    StoreOperation<std::optional<UserProfile>> FetchProfileAsync() {
        return StoreOperation<std::optional<UserProfile>>(
            [this](auto onDone, auto onError) { FetchProfile(std::move(onDone), std::move(onError)); });
    }
};

}  // namespace engine
