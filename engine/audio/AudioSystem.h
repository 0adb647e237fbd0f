#pragma once
#include <string>
#include <vector>

#include "engine/runtime/Engine.h"

namespace engine {

class AudioSource;

/// The sound device. Opens OpenAL's default device unless the run is headless; where no device
/// opens, every source keeps and reports its whole state and plays silently.
///
/// A voice is one OpenAL source playing one clip; AudioSource asks for them here. Voice 0 means
/// "no device voice": the source then times the playback itself.
class AudioSystem : public EngineSystem {
public:
    explicit AudioSystem(Engine& engine);
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    /// True when a sound device is open and sources are heard.
    bool HasDevice() const { return device_ != nullptr; }
    /// The device's name, "" without one.
    const std::string& DeviceName() const { return deviceName_; }

    /// Advances every playing source: finished voices end, settings changed during the frame apply.
    void EndFrame() override;

    // ---- for AudioClip and AudioSource ----------------------------------------------------------
    /// Uploads 16-bit interleaved PCM (1 or 2 channels); 0 without a device or on failure.
    unsigned CreateBuffer(const short* pcm, long frames, int channels, int frequency);
    void DeleteBuffer(unsigned buffer);
    /// Starts `buffer` from its beginning; 0 when nothing can be heard (no device, no free source).
    unsigned StartVoice(unsigned buffer, float gain, float pitch, bool loop);
    void SetVoice(unsigned voice, float gain, float pitch, bool loop);
    /// False once a voice has played to its end.
    bool VoicePlaying(unsigned voice) const;
    /// Playback position in seconds.
    float VoiceOffset(unsigned voice) const;
    /// Stops a voice and gives its source back.
    void StopVoice(unsigned voice);

    /// Sources with something playing, advanced in EndFrame.
    void Track(AudioSource* source);
    void Untrack(AudioSource* source);

private:
    void OpenDevice();
    void CloseDevice();

    void* device_ = nullptr;   // ALCdevice*
    void* context_ = nullptr;  // ALCcontext*
    std::string deviceName_;
    std::vector<unsigned> freeSources_;
    std::vector<unsigned> allSources_;
    std::vector<AudioSource*> tracked_;
    bool sourceLimitLogged_ = false;
};

}  // namespace engine
