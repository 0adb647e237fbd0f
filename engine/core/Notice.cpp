/*
 * Keeps one message and its expiry time; expiry is checked on reading, so no timer has to clear
 * it.
 */
#include "engine/core/Notice.h"

#include <algorithm>

#include "engine/core/Excerpt.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"

namespace engine {

void Notice::Show(const std::string& text, double seconds) {
    std::string shown = Excerpt(text, kMaxBytes);
    const bool again = shown == Current();
    text_ = std::move(shown);
    // A repeat never shortens the time: with 5 s left, asking for 2 s keeps the 5.
    until_ = std::max(again ? until_ : 0.0, Time::unscaledTime() + seconds);
    if (again) return;
    nlohmann::json fields = {{"text", text_}};
    // JSON has no infinity, so the field is left out.
    if (seconds != kUntilReplaced) fields["seconds"] = seconds;
    Trace::Event("notice", std::move(fields));
}

std::string Notice::Current() { return Time::unscaledTime() < until_ ? text_ : std::string(); }

void Notice::Reset() {
    text_.clear();
    until_ = 0;
}

}  // namespace engine
