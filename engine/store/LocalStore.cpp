/*
 * Owns the simulated store services and the list of delayed answers they share. A service hands a
 * function to After: without a delay it goes straight to the Scheduler, otherwise it waits in
 * pending_ until BeginFrame finds it due and posts it. The outcomes are loaded once and then kept,
 * and the screens are redrawn after each late update.
 */
#include "engine/store/LocalStore.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/data/DataError.h"
#include "engine/store/LocalAdvertService.h"
#include "engine/store/LocalComplianceService.h"
#include "engine/store/LocalLoginService.h"
#include "engine/store/LocalStoreScreens.h"
#include "engine/store/StoreSettings.h"
#include "engine/task/Scheduler.h"

namespace engine {

QUORVEL_SYSTEM(LocalStore, 70);

LocalStore::LocalStore(Engine& engine)
    : engine_(engine),
      login_(std::make_shared<LocalLoginService>(*this)),
      compliance_(std::make_shared<LocalComplianceService>(*this)),
      adverts_(std::make_shared<LocalAdvertService>(*this)),
      screens_(std::make_unique<LocalStoreScreens>()) {}

// Pending answers go first: they may hold routines waiting for the store, whose frames are
// destroyed with them.
LocalStore::~LocalStore() { pending_.clear(); }

LocalStore& LocalStore::Get() {
    Engine* e = Engine::Current();
    LocalStore* store = e ? e->GetSystem<LocalStore>() : nullptr;
    if (!store) throw std::logic_error("the local store is used while no engine runs");
    return *store;
}

LocalLoginService& LocalStore::Login() { return *login_; }
LocalComplianceService& LocalStore::Compliance() { return *compliance_; }
LocalAdvertService& LocalStore::Adverts() { return *adverts_; }
LocalStoreScreens& LocalStore::Screens() { return *screens_; }

const LocalStoreSettings& LocalStore::Outcomes() {
    if (!outcomes_) {
        try {
            // Only DataError is turned into default outcomes; another exception passes to the
            // caller and leaves outcomes_ unset, so the next call tries again.
            outcomes_ = StoreSettings::Get().local;
        } catch (const DataError& e) {
            Log::Error("{0}; the local store answers with its default outcomes", std::string(e.what()));
            outcomes_ = LocalStoreSettings{};
        }
    }
    // UseOutcomes assigns to the same stored object, so a caller still holding this reference sees
    // the new values.
    return *outcomes_;
}

void LocalStore::UseOutcomes(const LocalStoreSettings& outcomes) { outcomes_ = outcomes; }

bool LocalStore::Headless() const { return engine_.Options().headless; }

void LocalStore::After(double seconds, std::function<void()> fn) {
    // Both paths below use this wrapper, so an exception from a game callback ends that one answer
    // and does not reach the Scheduler.
    auto guarded = [fn = std::move(fn)] {
        try {
            fn();
        } catch (const std::exception& e) {
            Log::Error("Store callback ended by an exception: {0}", std::string(e.what()));
        } catch (...) {
            Log::Error("Store callback ended by an unknown exception");
        }
    };
    if (seconds <= 0) {
        Scheduler::Get().Post(std::move(guarded));
        return;
    }
    pending_.push_back({Time::unscaledTime() + seconds, std::move(guarded)});
}

void LocalStore::BeginFrame() {
    // A float frame time adds up a hair short of round figures; a microsecond of slack keeps a
    // 0.5 s delay from waiting one frame more at 50 frames a second.
    const double now = Time::unscaledTime() + 1e-6;
    std::vector<Pending> due;
    std::vector<Pending> waiting;
    // Entries are split in request order, and the stable sort keeps that order for equal times:
    // dues of 2.0, 1.5 and 2.0 are posted as 1.5, then the two 2.0 entries as requested.
    for (auto& p : pending_) (p.due <= now ? due : waiting).push_back(std::move(p));
    pending_ = std::move(waiting);
    std::stable_sort(due.begin(), due.end(), [](const Pending& a, const Pending& b) { return a.due < b.due; });
    for (auto& p : due) Scheduler::Get().Post(std::move(p.fn));
}

void LocalStore::AfterLateUpdate() { screens_->Refresh(); }

}  // namespace engine
