#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/runtime/Engine.h"
#include "engine/store/LocalStoreSettings.h"

namespace engine {

class LocalLoginService;
class LocalComplianceService;
class LocalAdvertService;
class LocalStoreScreens;

/// The desktop stand-in for the game store: its login, compliance and advert services answer
/// through the engine's main-thread queue after short delays of unscaled time (so they answer at
/// time scale 0 too), with the outcomes of the "local" settings of config/store.json.
class LocalStore : public EngineSystem {
public:
    explicit LocalStore(Engine& engine);
    ~LocalStore() override;

    /// The local store of the running engine; throws std::logic_error when no engine runs.
    static LocalStore& Get();

    LocalLoginService& Login();
    LocalComplianceService& Compliance();
    LocalAdvertService& Adverts();
    LocalStoreScreens& Screens();

    /// The simulated outcomes: read from the store settings on first use (on a broken file the
    /// error is logged once and the defaults are used).
    const LocalStoreSettings& Outcomes();
    /// Replaces the simulated outcomes (tests).
    void UseOutcomes(const LocalStoreSettings& outcomes);
    /// True in headless runs: the video ends by the configured outcome, not by the user.
    bool Headless() const;

    /// Runs `fn` on the main thread through the engine's queue once `seconds` of unscaled time
    /// have passed (0: in the queue's next turn). An exception in `fn` is logged.
    void After(double seconds, std::function<void()> fn);
    /// Requests still waiting for their delay.
    size_t PendingCount() const { return pending_.size(); }

    void BeginFrame() override;
    void AfterLateUpdate() override;

private:
    struct Pending {
        double due;
        std::function<void()> fn;
    };
    Engine& engine_;
    std::optional<LocalStoreSettings> outcomes_;
    std::vector<Pending> pending_;
    std::shared_ptr<LocalLoginService> login_;
    std::shared_ptr<LocalComplianceService> compliance_;
    std::shared_ptr<LocalAdvertService> adverts_;
    std::unique_ptr<LocalStoreScreens> screens_;
};

}  // namespace engine
