#pragma once
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Fields.h"

namespace engine {

/// Plays clips: its own clip from the beginning (Play, Stop) and any number of overlapping
/// one-shots. Volume, pitch and mute apply to everything the source plays, one-shots included,
/// and changes made during a frame are heard from the end of that frame.
///
/// Without a sound device the source keeps the same state and times its playback itself
/// (unscaled time: audio does not stop while the game is paused).
class AudioSource : public Component {
public:
    AudioSource() = default;
    ~AudioSource() override;

    /// The clip Play starts; one-shots leave it alone.
    Ref<AudioClip> clip;
    /// Gain 0..1 (values above 1 are passed on as they are).
    float volume = 1;
    /// Playback speed and pitch factor; 1 is the recorded pitch.
    float pitch = 1;
    /// Silences the source (and its one-shots) while everything keeps playing.
    bool mute = false;
    /// Play repeats the clip until stopped.
    bool loop = false;
    /// Plays the clip each time the source is switched on.
    bool playOnAwake = true;

    static void Describe(Fields<AudioSource>& f) {
        f("clip", &AudioSource::clip);
        f("volume", &AudioSource::volume);
        f("pitch", &AudioSource::pitch);
        f("mute", &AudioSource::mute);
        f("loop", &AudioSource::loop);
        f("playOnAwake", &AudioSource::playOnAwake);
        f.Method("Play", &AudioSource::Play);
        f.Method("Stop", &AudioSource::Stop);
    }

    /// Plays `clip` from its beginning, replacing what the source's clip was playing. One-shots go on.
    void Play();
    /// Stops the clip and every one-shot.
    void Stop();
    /// Plays `oneShot` once on top of whatever sounds, at volume * volumeScale and the source's
    /// pitch; the source's clip is not changed.
    void PlayOneShot(const Ref<AudioClip>& oneShot, float volumeScale = 1);

    /// True while the source's own clip plays (one-shots do not count).
    bool isPlaying() const { return main_.active; }
    /// Position of the source's clip in seconds.
    float time() const;
    /// One-shots started since the source was created.
    int oneShotsStarted() const { return oneShotsStarted_; }
    /// One-shots still sounding.
    int oneShotsPlaying() const { return static_cast<int>(oneShots_.size()); }

    // Engine internal: called by the audio system once a frame while something plays.
    void AdvanceVoices(float unscaledDelta);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    struct Voice {
        bool active = false;
        Ref<AudioClip> clip;
        unsigned device = 0;     // device voice, 0 when timed here
        double position = 0;     // seconds, when timed here
        float volumeScale = 1;
        bool fresh = false;      // started during this frame: its time starts with the next one
    };
    void StartVoice(Voice& v, const Ref<AudioClip>& c, float volumeScale);
    void EndVoice(Voice& v);
    bool AdvanceVoice(Voice& v, bool looping, float unscaledDelta);
    float Gain(const Voice& v) const;
    void Retrack();
    void TraceSound(const AudioClip& c) const;

    Voice main_;
    std::vector<Voice> oneShots_;
    int oneShotsStarted_ = 0;
    bool tracked_ = false;
};

}  // namespace engine
