#pragma once
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

#include "engine/core/Guard.h"
#include "engine/task/Task.h"

namespace engine {

/// Keeps suspended routines and resumes them in the per-frame phase; also the main-thread
/// queue through which outside services deliver their callbacks.
class Scheduler {
public:
    static Scheduler& Get();

    void AddDelay(Task::Handle h, int64_t milliseconds);
    void AddNextFrame(Task::Handle h);
    /// Resumes a routine now (on the main thread), unless its owner is gone.
    void Resume(Task::Handle h);
    /// Thread-safe: runs `fn` on the main thread in the next per-frame phase.
    void Post(std::function<void()> fn);

    /// The per-frame phase: posted callbacks, then due routines.
    void RunFrame(long frame, float scaledDelta);
    /// Drops every suspended routine (engine shutdown).
    void Clear();
    size_t WaitingCount() const { return waiting_.size(); }

    /// The component whose callback or routine is running; new routines are bound to it.
    static Component* CurrentOwner() { return GuardedOwner(); }
    static void SetCurrentOwner(Component* c) { SetGuardedOwner(c); }

private:
    struct Waiting {
        Task::Handle handle;
        long startFrame;
        int64_t milliseconds;  // -1 for a next-frame wait
        double sum = 0;
    };
    bool OwnerGone(Task::Handle h) const;
    std::vector<Waiting> waiting_;
    std::mutex postMutex_;
    std::vector<std::function<void()>> posted_;
};

}  // namespace engine
