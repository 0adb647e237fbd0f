#include "engine/audio/AlsaErrorCapture.h"

#include <cstdarg>
#include <cstdio>

#ifdef QUORVEL_HAVE_ALSA
// alsa/error.h declares snd_lib_error_set_local outside its extern "C" block.
extern "C" {
#include <alsa/asoundlib.h>
}
#endif

namespace engine {

#ifdef QUORVEL_HAVE_ALSA
namespace {
thread_local std::string* keeping = nullptr;

// ALSA's own layout of a message, so that what is given back reads as if it had been printed.
void Keep(const char* file, int line, const char* function, int err, const char* format, va_list args) {
    if (!keeping || keeping->size() >= AlsaErrorCapture::kMaxBytes) return;
    char text[1024];
    std::vsnprintf(text, sizeof text, format, args);
    char head[512];
    std::snprintf(head, sizeof head, "ALSA lib %s:%i:(%s) ", file ? file : "", line, function ? function : "");
    *keeping += head;
    *keeping += text;
    if (err) {
        *keeping += ": ";
        *keeping += snd_strerror(err);
    }
    *keeping += '\n';
}
}  // namespace

AlsaErrorCapture::AlsaErrorCapture() {
    keeping = &kept_;
    snd_lib_error_set_local(Keep);
    active_ = true;
}

std::string AlsaErrorCapture::Finish() {
    if (!active_) return {};
    snd_lib_error_set_local(nullptr);
    keeping = nullptr;
    active_ = false;
    return std::move(kept_);
}
#else
AlsaErrorCapture::AlsaErrorCapture() = default;

std::string AlsaErrorCapture::Finish() { return {}; }
#endif

AlsaErrorCapture::~AlsaErrorCapture() { Finish(); }

}  // namespace engine
