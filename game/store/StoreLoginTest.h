#pragma once
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/data/Fields.h"
#include "engine/task/Task.h"

/// Boot-scene start-up: holds "MainInterface" in the background, signs the user in through the
/// store, passes the play-time compliance check, and only on code 500 opens the main interface.
class StoreLoginTest : public engine::Component {
public:
    static void Describe(engine::Fields<StoreLoginTest>&) {}

    /// The compliance service's result callback; holds no reference to any component and stays
    /// registered for the run.
    static void OnComplianceResult(int code, const std::optional<std::string>& errorMsg);

protected:
    void Start() override;

private:
    void StoreScreenTime();
    engine::Task StoreLogin();

    /// The store client identifier from the store settings, read once at start-up.
    std::string clientId;
};
