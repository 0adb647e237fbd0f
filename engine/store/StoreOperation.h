#pragma once
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>
#include <utility>

#include "engine/store/StoreException.h"
#include "engine/task/Scheduler.h"
#include "engine/task/Task.h"

namespace engine {

/// A store request that a routine can `co_await`: `auto token = co_await login.LogInAsync();`.
/// The routine resumes on the main thread once the service answers; a failure is rethrown from the
/// `co_await` as the service's StoreException. An answer from another thread is handed to the
/// main thread through the scheduler's queue. A request the service drops without answering
/// resumes the routine with a std::runtime_error; a routine whose owner is gone is dropped by the
/// scheduler as usual.
template <class T>
class StoreOperation {
public:
    using ResultCallback = std::function<void(T)>;
    using ErrorCallback = std::function<void(const StoreException&)>;
    /// Starts the request; the service calls exactly one of the two callbacks, now or later.
    using Starter = std::function<void(ResultCallback, ErrorCallback)>;

    explicit StoreOperation(Starter start) : start_(std::move(start)) {}

    bool await_ready() const noexcept { return false; }

    bool await_suspend(Task::Handle h) {
        auto waiter = std::make_shared<Waiter>(h, this);
        start_([waiter](T value) { waiter->Finish([&](StoreOperation& op) { op.value_.emplace(std::move(value)); }); },
               [waiter](const StoreException& e) {
                   waiter->Finish([&](StoreOperation& op) { op.error_ = std::make_exception_ptr(e); });
               });
        std::lock_guard lock(waiter->mutex);
        if (waiter->finished) return false;  // answered at once: go on without suspending
        if (waiter.use_count() == 1) {       // the service let go of the callbacks unanswered
            error_ = std::make_exception_ptr(std::runtime_error("store request ended without an answer"));
            return false;
        }
        waiter->suspended = true;
        return true;
    }

    T await_resume() {
        if (error_) std::rethrow_exception(error_);
        return std::move(*value_);
    }

private:
    // Shared by the two callbacks: resumes the routine once, or destroys its frame when the
    // service lets go of the callbacks without answering (engine shutdown).
    struct Waiter : std::enable_shared_from_this<Waiter> {
        Waiter(Task::Handle h, StoreOperation* o) : handle(h), op(o), mainThread(std::this_thread::get_id()) {}
        ~Waiter() {
            if (suspended && !handedBack) handle.destroy();
        }
        template <class Fill>
        void Finish(Fill&& fill) {
            {
                std::lock_guard lock(mutex);
                if (finished) return;
                finished = true;
                fill(*op);
                if (!suspended) return;  // still inside await_suspend, which goes on by itself
            }
            if (std::this_thread::get_id() == mainThread) {
                handedBack = true;
                Scheduler::Get().Resume(handle);
            } else {
                Scheduler::Get().Post([self = this->shared_from_this()] {
                    self->handedBack = true;
                    Scheduler::Get().Resume(self->handle);
                });
            }
        }
        Task::Handle handle;
        StoreOperation* op;
        std::thread::id mainThread;
        std::mutex mutex;
        bool finished = false;
        bool suspended = false;
        bool handedBack = false;
    };

    Starter start_;
    std::optional<T> value_;
    std::exception_ptr error_;
};

}  // namespace engine
