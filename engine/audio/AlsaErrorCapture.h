#pragma once
#include <string>

namespace engine {

/// While alive (until Finish), the error messages of the ALSA library on this thread (OpenAL
/// Soft's ALSA backend opening a device) are kept instead of printed, so that a probe's burst can
/// be read and summed up. Nothing else is touched: whatever else the process writes to standard
/// error gets there at once, a crash's last words too. Where the game is built without ALSA, or
/// another handler has taken ALSA's messages, nothing is kept. Not nested.
class AlsaErrorCapture {
public:
    /// Most bytes kept; later messages are dropped.
    static constexpr size_t kMaxBytes = 64 * 1024;

    AlsaErrorCapture();
    ~AlsaErrorCapture();
    AlsaErrorCapture(const AlsaErrorCapture&) = delete;
    AlsaErrorCapture& operator=(const AlsaErrorCapture&) = delete;

    /// Gives ALSA its own printing back and returns the messages kept meanwhile, one a line as
    /// ALSA prints them ("ALSA lib file:line:(function) text"); "" the second time.
    std::string Finish();

private:
    std::string kept_;
    bool active_ = false;
};

}  // namespace engine
