#pragma once
#include <memory>
#include <optional>
#include <string>

#include "engine/store/ComplianceService.h"

namespace engine {

class LocalStore;

/// The local store's compliance service: every check ends after the configured delay with the
/// next result of the configured sequence (the last one repeats).
class LocalComplianceService : public ComplianceService,
                               public std::enable_shared_from_this<LocalComplianceService> {
public:
    explicit LocalComplianceService(LocalStore& store) : store_(store) {}

    void Init(const ComplianceConfig& config, ResultCallback onResult) override;
    ComplianceConfig& SharedConfig() override { return config_; }
    void StartCheck(const std::string& userId, bool notStoreUser) override;
    void StartCheckWithStoreAccount(const std::string& userId) override;

    /// Calls the registered callback with this result through the main-thread queue, as the
    /// service does on its own when play time runs out (tests).
    void ReportResult(int code, const std::optional<std::string>& message);

    /// Checks started so far, and the user identifier of the last one.
    int CheckCount() const { return checks_; }
    const std::string& LastUserId() const { return lastUserId_; }
    bool LastCheckThroughStoreAccount() const { return lastThroughAccount_; }

private:
    void Start(const std::string& userId, bool throughAccount);
    void Deliver(int code, const std::optional<std::string>& message);

    LocalStore& store_;
    ComplianceConfig config_;
    ResultCallback onResult_;
    size_t next_ = 0;
    int checks_ = 0;
    std::string lastUserId_;
    bool lastThroughAccount_ = false;
};

}  // namespace engine
