/*
 * Parks suspended routines and resumes them once their wait is over, together with callbacks
 * posted from other threads. Awaiting a Delay or NextFrame puts the coroutine handle in waiting_;
 * RunFrame runs the posted callbacks, sorts out which waits are due and hands those to Resume,
 * which destroys a routine whose owner is gone. Only posted_ is guarded by the mutex, so
 * everything except Post and the queue it fills belongs to the main thread.
 */
#include "engine/task/Scheduler.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/task/Delay.h"

namespace engine {

void Task::promise_type::BindTo(Component* c) {
    owner = Ref<Component>(c);
    hasOwner = true;
}

void Task::promise_type::BindToCurrent() {
    if (Component* c = Scheduler::CurrentOwner()) BindTo(c);
}

void Task::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error("Routine ended by an exception: {0}", std::string(e.what()));
    } catch (...) {
        Log::Error("Routine ended by an unknown exception");
    }
}

void Task::BindToObject() {
    if (!state_ || state_->done) return;
    state_->objectBound = true;
    // A snapshot to compare later: once the owner's disableEpoch differs, OwnerGone drops the
    // routine even if the object is active again by then.
    if (Component* c = Scheduler::CurrentOwner()) state_->epoch = c->disableEpoch;
}

void Delay::await_suspend(Task::Handle h) const { Scheduler::Get().AddDelay(h, milliseconds); }

void NextFrame::await_suspend(Task::Handle h) const { Scheduler::Get().AddNextFrame(h); }

Scheduler& Scheduler::Get() {
    static Scheduler s;
    return s;
}

void Scheduler::AddDelay(Task::Handle h, int64_t milliseconds) {
    // Clamped to 0 because a negative value marks a next-frame wait.
    waiting_.push_back({h, Time::frameCount(), milliseconds < 0 ? 0 : milliseconds, 0});
}

void Scheduler::AddNextFrame(Task::Handle h) { waiting_.push_back({h, Time::frameCount(), -1, 0}); }

bool Scheduler::OwnerGone(Task::Handle h) const {
    auto& p = h.promise();
    if (!p.hasOwner) return false;
    Component* c = p.owner.Get();
    if (!c) return true;
    if (p.state->objectBound && (c->disableEpoch != p.state->epoch || !c->gameObject().activeInHierarchy()))
        return true;
    return false;
}

void Scheduler::Resume(Task::Handle h) {
    if (OwnerGone(h)) {
        h.destroy();
        return;
    }
    // Saved and put back because Resume can run inside another component's callback.
    Component* previous = CurrentOwner();
    SetCurrentOwner(h.promise().hasOwner ? h.promise().owner.Get() : nullptr);
    h.resume();
    SetCurrentOwner(previous);
}

void Scheduler::Post(std::function<void()> fn) {
    std::lock_guard lock(postMutex_);
    posted_.push_back(std::move(fn));
}

void Scheduler::RunFrame(long frame, float scaledDelta) {
    std::vector<std::function<void()>> posted;
    {
        // The lock covers only the swap, so a callback may itself call Post; what it posts runs in
        // the next frame.
        std::lock_guard lock(postMutex_);
        posted.swap(posted_);
    }
    for (auto& fn : posted) {
        try {
            fn();
        } catch (const std::exception& e) {
            Log::Error("Callback ended by an exception: {0}", std::string(e.what()));
        }
    }

    std::vector<Waiting> current;
    current.swap(waiting_);
    std::vector<Task::Handle> due;
    for (auto& w : current) {
        // A wait begun in this frame is kept without counting this frame's delta.
        if (w.startFrame >= frame) {
            waiting_.push_back(w);
            continue;
        }
        bool ready;
        if (w.milliseconds < 0) {
            ready = true;
        } else {
            w.sum += scaledDelta;
            // Delay(0.05) is 50 ms: with 0.016 s frames the sum is 48 ms after three and 64 ms
            // after four, so it ends on the fourth. The small tolerance absorbs rounding in the
            // sum.
            ready = w.sum * 1000.0 >= static_cast<double>(w.milliseconds) - 1e-6;
        }
        if (ready)
            due.push_back(w.handle);
        else
            waiting_.push_back(w);
    }
    // Resumed only after the loop, since a routine that awaits again appends to waiting_.
    for (auto h : due) Resume(h);
}

void Scheduler::Clear() {
    std::vector<Waiting> all;
    all.swap(waiting_);
    for (auto& w : all) w.handle.destroy();
    std::lock_guard lock(postMutex_);
    posted_.clear();
}

}  // namespace engine
