#pragma once
#include <string>
#include <vector>

/// Float samples (1 or 2 channels) being mixed. In a looping buffer, sound that runs past the
/// end comes back in at the beginning, so the loop joins without a gap or a click.
class SoundBuffer {
public:
    SoundBuffer(long frames, int channels, int sampleRate, bool looping);

    long Frames() const { return frames_; }
    int Channels() const { return channels_; }
    int SampleRate() const { return sampleRate_; }

    /// Adds to frame `at` (wrapped or dropped beyond the end); `pan` -1 left .. 1 right.
    void Add(long at, float value, float pan = 0);
    void AddFrame(long at, float left, float right);
    float Get(long frame, int channel) const { return samples_[static_cast<size_t>(frame) * channels_ + channel]; }
    /// Mixes `other` (same shape) into this one, `gain` times.
    void Mix(const SoundBuffer& other, float gain = 1);
    /// Repeating echoes `delayFrames` apart, each `feedback` times the last, mixed in at `mix`.
    void Echo(long delayFrames, float feedback, float mix);
    float Peak() const;
    /// Scales so the loudest sample is `peak` (below full scale); silence stays silence.
    void Normalise(float peak);
    /// Fades the last `seconds` out (one-shot sounds end on silence).
    void FadeOutEnd(double seconds);

    /// 16-bit PCM WAV; false (after printing why) on failure.
    bool WriteWav(const std::string& file) const;

private:
    long frames_;
    int channels_;
    int sampleRate_;
    bool looping_;
    std::vector<float> samples_;
    float panFor_ = 2, panLeft_ = 1, panRight_ = 1;  // gains of the last pan asked for
};
