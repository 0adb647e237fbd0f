#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/data/Asset.h"

namespace engine {

/// A sound loaded once: WAV or OGG decoded through libsndfile into an OpenAL buffer.
/// Its name is the file's stem ("audio/EnemyHit.wav" -> "EnemyHit").
class AudioClip : public Asset {
public:
    ~AudioClip() override;

    /// Seconds of sound at pitch 1.
    float length() const { return length_; }
    int channels() const { return channels_; }
    /// Sample frames per second.
    int frequency() const { return frequency_; }
    /// Sample frames (per channel).
    long samples() const { return samples_; }
    /// OpenAL buffer; 0 without a sound device or for a placeholder.
    unsigned Buffer() const { return buffer_; }

    /// Decodes `file` (the resolved path, "" when none was found) for asset path `path`. A file that
    /// is missing or cannot be decoded is logged with its path and gives a silent placeholder.
    static std::unique_ptr<AudioClip> FromFile(const std::string& file, const std::string& path);
    /// A clip made in code from 16-bit interleaved PCM (1 or 2 channels).
    static std::unique_ptr<AudioClip> FromSamples(const std::string& name, const std::vector<short>& pcm, int channels,
                                                  int frequency);

private:
    static std::unique_ptr<AudioClip> Placeholder(const std::string& name);
    void Upload(const short* pcm, long frames);

    float length_ = 0;
    int channels_ = 0;
    int frequency_ = 0;
    long samples_ = 0;
    unsigned buffer_ = 0;
};

}  // namespace engine
