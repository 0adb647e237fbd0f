/*
 * Keeps an ordered list of handlers and calls them for one notification of an action. Add hands
 * out the ids that Remove takes, and a key gives a second way to find an entry. Invoke works on a
 * snapshot, so handlers may change the list while it runs.
 */
#include "engine/input/ActionEvent.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/core/Log.h"
#include "engine/input/InputAction.h"
#include "engine/input/InputActionMap.h"

namespace engine {

int ActionEvent::Add(Handler handler, const void* key) {
    // Ids start at 1, so 0 tells the caller that an empty handler was not added.
    if (!handler) return 0;
    int id = nextId_++;
    handlers_.push_back({id, key, std::make_shared<Handler>(std::move(handler))});
    return id;
}

bool ActionEvent::Remove(int id) {
    auto it = std::find_if(handlers_.begin(), handlers_.end(), [&](const Entry& e) { return e.id == id; });
    if (it == handlers_.end()) return false;
    handlers_.erase(it);
    return true;
}

bool ActionEvent::RemoveByKey(const void* key) {
    for (auto it = handlers_.rbegin(); it != handlers_.rend(); ++it)
        if (it->key == key) {
            // A reverse iterator's base() is one element further on, so stepping once more gives
            // the forward iterator to the matched entry.
            handlers_.erase(std::next(it).base());
            return true;
        }
    return false;
}

bool ActionEvent::HasKey(const void* key) const {
    return std::any_of(handlers_.begin(), handlers_.end(), [&](const Entry& e) { return e.key == key; });
}

void ActionEvent::Invoke(const CallbackContext& context, const char* what) const {
    if (handlers_.empty()) return;
    // Sharing ownership keeps each handler alive through the loop even if one of them removes it.
    // The name is also taken beforehand, since a handler may destroy the action.
    std::vector<std::shared_ptr<Handler>> calls;
    for (auto& e : handlers_) calls.push_back(e.handler);
    std::string actionName = context.action ? context.action->QualifiedName() : std::string("?");
    for (auto& h : calls) {
        try {
            (*h)(context);
        } catch (const std::exception& e) {
            Log::Error("Input action '{0}': a {1} handler failed: {2}", actionName, what, std::string(e.what()));
        } catch (...) {
            Log::Error("Input action '{0}': a {1} handler failed", actionName, what);
        }
    }
}

}  // namespace engine
