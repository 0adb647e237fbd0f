/*
 * Simulates signing in and reading the profile. LogIn and FetchProfile leave a closure with the
 * store, which later calls at most one of the two callbacks. The delay is read at the call, but
 * the client identifier, the sign-in state and the outcome are read when the closure runs. A
 * successful log-in sets signedIn_, which FetchProfile depends on.
 */
#include "engine/store/LocalLoginService.h"

#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/store/LocalStore.h"
#include "engine/store/LocalStoreScreens.h"

namespace engine {

void LocalLoginService::Init(const std::string& clientId) {
    if (clientId.empty()) Log::Error("Store login: Init without a client identifier");
    clientId_ = clientId;
    // A repeated Init signs the user out, so a profile fetch still waiting ends with NotSignedIn
    // unless a log-in succeeds before it.
    signedIn_ = false;
    Trace::Event("store", {{"service", "login"}, {"call", "Init"}});
}

void LocalLoginService::LogIn(TokenCallback onDone, ErrorCallback onError) {
    Trace::Event("store", {{"service", "login"}, {"call", "LogIn"}});
    const LocalStoreSettings& o = store_.Outcomes();
    ++pendingLogIns_;
    store_.Screens().ShowSignIn();
    store_.After(
        o.loginDelaySeconds, [self = shared_from_this(), onDone = std::move(onDone), onError = std::move(onError)] {
            LocalStore& store = self->store_;
            // Overlapping log-ins share one notice: with two pending, the first answer brings the
            // count to 1 and leaves it up, the second reaches 0 and hides it. Doing this before
            // the callbacks lets a callback start another log-in and show the notice anew.
            if (--self->pendingLogIns_ == 0) store.Screens().HideSignIn();
            const LocalStoreSettings& o = store.Outcomes();
            if (!self->IsInitialised()) {
                Trace::Event("store", {{"service", "login"}, {"answer", "error"}, {"code", NotInitialised}});
                if (onError)
                    onError(StoreException(NotInitialised, "login service not initialised with a client identifier"));
                return;
            }
            switch (o.loginOutcome) {
                case LocalStoreSettings::LoginOutcome::Token:
                    // Set before onDone, so the callback already finds the user signed in. The
                    // None and Error outcomes leave an earlier sign-in as it was.
                    self->signedIn_ = true;
                    Trace::Event("store", {{"service", "login"}, {"answer", "token"}});
                    if (onDone) onDone(AccessToken(o.loginToken));
                    break;
                case LocalStoreSettings::LoginOutcome::None:
                    Trace::Event("store", {{"service", "login"}, {"answer", "none"}});
                    if (onDone) onDone(std::nullopt);
                    break;
                case LocalStoreSettings::LoginOutcome::Error:
                    Trace::Event("store", {{"service", "login"}, {"answer", "error"}, {"code", o.loginErrorCode}});
                    if (onError) onError(StoreException(o.loginErrorCode, o.loginErrorMessage));
                    break;
            }
        });
}

void LocalLoginService::FetchProfile(ProfileCallback onDone, ErrorCallback onError) {
    Trace::Event("store", {{"service", "login"}, {"call", "FetchProfile"}});
    const LocalStoreSettings& o = store_.Outcomes();
    store_.After(o.profileDelaySeconds,
                 [self = shared_from_this(), onDone = std::move(onDone), onError = std::move(onError)] {
                     if (!self->signedIn_) {
                         Trace::Event("store", {{"service", "login"}, {"answer", "error"}, {"code", NotSignedIn}});
                         if (onError) onError(StoreException(NotSignedIn, "no user signed in"));
                         return;
                     }
                     // A missing profile is not an error: onDone receives the empty optional.
                     const std::optional<UserProfile>& profile = self->store_.Outcomes().profile;
                     Trace::Event("store", {{"service", "login"}, {"answer", profile ? "profile" : "none"}});
                     if (onDone) onDone(profile);
                 });
}

}  // namespace engine
