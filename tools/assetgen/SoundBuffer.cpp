/*
 * Collects audio as interleaved float samples, shapes it and writes it out as a 16-bit WAV. Add
 * pans a value and hands it to AddFrame, which sums into the buffer, so overlapping sounds
 * accumulate and may pass 1. Normalise scales the finished sum to a wanted peak, so anything added
 * later can exceed that peak again. In a looping buffer, writes and echoes past the end wrap to
 * the start.
 */
#include "SoundBuffer.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

SoundBuffer::SoundBuffer(long frames, int channels, int sampleRate, bool looping)
    : frames_(frames), channels_(channels), sampleRate_(sampleRate), looping_(looping),
      samples_(static_cast<size_t>(frames) * channels, 0.0f) {}

void SoundBuffer::AddFrame(long at, float left, float right) {
    if (frames_ <= 0) return;
    if (at < 0 || at >= frames_) {
        if (!looping_) return;
        // The second remainder handles negative positions: with 100 frames, -3 becomes 97, -200
        // becomes 0 and 105 becomes 5.
        at = ((at % frames_) + frames_) % frames_;
    }
    float* p = &samples_[static_cast<size_t>(at) * channels_];
    if (channels_ == 1) {
        p[0] += (left + right) * 0.5f;
    } else {
        p[0] += left;
        p[1] += right;
    }
}

void SoundBuffer::Add(long at, float value, float pan) {
    if (channels_ == 1) {
        // AddFrame averages both sides for mono, so passing the value twice keeps its level; pan
        // has no effect.
        AddFrame(at, value, value);
        return;
    }
    if (pan != panFor_) {
        // Constant-power pan, unity at the centre; notes keep one pan, so this runs once per note.
        const double angle = (std::clamp(pan, -1.0f, 1.0f) + 1) * std::numbers::pi / 4;
        panLeft_ = static_cast<float>(std::cos(angle) * std::numbers::sqrt2);
        panRight_ = static_cast<float>(std::sin(angle) * std::numbers::sqrt2);
        panFor_ = pan;
    }
    AddFrame(at, value * panLeft_, value * panRight_);
}

void SoundBuffer::Mix(const SoundBuffer& other, float gain) {
    // Samples are paired by index, so both buffers need the same channel count for the sides to
    // line up.
    const size_t n = std::min(samples_.size(), other.samples_.size());
    for (size_t i = 0; i < n; ++i) samples_[i] += other.samples_[i] * gain;
}

void SoundBuffer::Echo(long delayFrames, float feedback, float mix) {
    if (delayFrames <= 0 || frames_ <= 0 || mix <= 0) return;
    // wet[n] = dry[n - d] + feedback * wet[n - d]: every echo, each `feedback` times the last.
    // In a loop the indices wrap; a second lap settles the echoes that cross the loop point.
    const size_t n = samples_.size();
    // Counted in whole frames, so left feeds left and right feeds right.
    const size_t shift = static_cast<size_t>(delayFrames) * channels_;
    std::vector<float> wet(n, 0.0f);
    const int laps = looping_ ? 2 : 1;
    for (int lap = 0; lap < laps; ++lap)
        for (size_t i = 0; i < n; ++i) {
            // Without a loop nothing precedes the first delay, so wet stays zero there.
            if (!looping_ && i < shift) continue;
            const size_t from = i >= shift % n ? i - shift % n : i + n - shift % n;
            // With a delay of 2 mono frames and feedback 0.5, a lone 1 at frame 0 gives 1 at frame
            // 2, 0.5 at 4 and 0.25 at 6.
            wet[i] = samples_[from] + feedback * wet[from];
        }
    for (size_t i = 0; i < n; ++i) samples_[i] += mix * wet[i];
}

float SoundBuffer::Peak() const {
    float peak = 0;
    for (float s : samples_) peak = std::max(peak, std::abs(s));
    return peak;
}

void SoundBuffer::Normalise(float peak) {
    const float now = Peak();
    // Silence is left alone, since dividing by it would blow up the gain.
    if (now <= 1e-9f) return;
    const float k = peak / now;
    for (float& s : samples_) s *= k;
}

void SoundBuffer::FadeOutEnd(double seconds) {
    const long n = std::min(frames_, static_cast<long>(seconds * sampleRate_));
    for (long i = 0; i < n; ++i) {
        const float g = static_cast<float>(i) / static_cast<float>(std::max(1L, n));
        // Counts back from the end: with n = 4 the last frame gets 0, those before it 0.25, 0.5
        // and 0.75.
        for (int c = 0; c < channels_; ++c) samples_[static_cast<size_t>(frames_ - 1 - i) * channels_ + c] *= g;
    }
}

bool SoundBuffer::WriteWav(const std::string& file) const {
    SF_INFO info{};
    info.samplerate = sampleRate_;
    info.channels = channels_;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* sf = sf_open(file.c_str(), SFM_WRITE, &info);
    if (!sf) {
        std::fprintf(stderr, "assetgen: %s: cannot write: %s\n", file.c_str(), sf_strerror(nullptr));
        return false;
    }
    std::vector<short> pcm(samples_.size());
    for (size_t i = 0; i < samples_.size(); ++i)
        pcm[i] = static_cast<short>(std::lround(std::clamp(samples_[i], -1.0f, 1.0f) * 32767.0f));
    // libsndfile counts frames here, not samples, so the result is compared with frames_.
    const sf_count_t written = sf_writef_short(sf, pcm.data(), frames_);
    sf_close(sf);
    if (written != frames_) {
        std::fprintf(stderr, "assetgen: %s: short write\n", file.c_str());
        return false;
    }
    return true;
}
