#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/input/CallbackContext.h"

namespace engine {

/// A list of handlers of one notification of an action (started, performed or canceled).
/// A handler may carry a key (its receiver) so that it can be removed by that key, the way a
/// receiver unsubscribes its own handler.
class ActionEvent {
public:
    using Handler = std::function<void(const CallbackContext&)>;

    /// Adds a handler; returns an id for Remove.
    int Add(Handler handler, const void* key = nullptr);
    /// Removes the handler with this id; false when there is none.
    bool Remove(int id);
    /// Removes the most recently added handler with this key; false when there is none.
    bool RemoveByKey(const void* key);
    void Clear() { handlers_.clear(); }
    size_t size() const { return handlers_.size(); }
    bool HasKey(const void* key) const;

    /// Calls every handler in the order added. A handler that throws is logged and the others
    /// still run; handlers added or removed meanwhile take effect from the next call.
    void Invoke(const CallbackContext& context, const char* what) const;

private:
    struct Entry {
        int id;
        const void* key;
        std::shared_ptr<Handler> handler;
    };
    std::vector<Entry> handlers_;
    int nextId_ = 1;
};

}  // namespace engine
