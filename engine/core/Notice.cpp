#include "engine/core/Notice.h"

#include "engine/core/Excerpt.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"

namespace engine {

void Notice::Show(const std::string& text, double seconds) {
    text_ = Excerpt(text, kMaxBytes);
    until_ = Time::unscaledTime() + seconds;
    Trace::Event("notice", {{"text", text_}, {"seconds", seconds}});
}

std::string Notice::Current() { return Time::unscaledTime() < until_ ? text_ : std::string(); }

void Notice::Reset() {
    text_.clear();
    until_ = 0;
}

}  // namespace engine
