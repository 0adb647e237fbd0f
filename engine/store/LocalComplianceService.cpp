/*
 * Answers compliance checks from a configured list of results. Both kinds of check meet in Start,
 * which picks a result at once and queues it with the store; Deliver later hands it to the
 * callback that Init registered, so Init has to come before a check. ReportResult joins at Deliver
 * without a check having been started.
 */
#include "engine/store/LocalComplianceService.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/store/LocalStore.h"

namespace engine {

void LocalComplianceService::Init(const ComplianceConfig& config, ResultCallback onResult) {
    if (!onResult) Log::Error("Store compliance: Init without a result callback");
    config_ = config;
    onResult_ = std::move(onResult);
    Trace::Event("store", {{"service", "compliance"}, {"call", "Init"}});
}

void LocalComplianceService::StartCheck(const std::string& userId, bool /*notStoreUser*/) { Start(userId, false); }

void LocalComplianceService::StartCheckWithStoreAccount(const std::string& userId) { Start(userId, true); }

void LocalComplianceService::Start(const std::string& userId, bool throughAccount) {
    Trace::Event("store", {{"service", "compliance"},
                           {"call", throughAccount ? "StartCheckWithStoreAccount" : "StartCheck"}});
    // A check refused here is not counted and does not use up a result of the sequence.
    if (!onResult_) {
        Log::Error("Store compliance: check started before Init; no result will come");
        return;
    }
    if (userId.empty()) Log::Warning("Store compliance: check started without a user identifier");
    ++checks_;
    lastUserId_ = userId;
    lastThroughAccount_ = throughAccount;
    const auto& results = store_.Outcomes().complianceResults;
    LocalStoreSettings::ComplianceResult result;
    // With three results the fifth check has next_ at 4, and min(4, 2) reads entry 2 again. An
    // empty list leaves the default-constructed result.
    if (!results.empty()) result = results[std::min(next_, results.size() - 1)];
    ++next_;
    // The result is copied into the closure, so outcomes replaced during the delay affect only
    // later checks.
    store_.After(store_.Outcomes().complianceDelaySeconds,
                 [self = shared_from_this(), result] { self->Deliver(result.code, result.message); });
}

void LocalComplianceService::ReportResult(int code, const std::optional<std::string>& message) {
    store_.After(0, [self = shared_from_this(), code, message] { self->Deliver(code, message); });
}

void LocalComplianceService::Deliver(int code, const std::optional<std::string>& message) {
    Trace::Event("store", {{"service", "compliance"}, {"answer", code}});
    // The callback registered at delivery answers; a copy, since it may call Init again.
    ResultCallback callback = onResult_;
    if (callback) callback(code, message);
}

}  // namespace engine
