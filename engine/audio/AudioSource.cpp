/*
 * Plays one main voice and a list of one-shots, each either on a device voice or, where there is
 * none, on a clock kept here. Starting a sound fills a Voice and registers the source with the
 * audio system, which then calls AdvanceVoices each frame. That call passes on current settings,
 * removes finished voices and unregisters the source once nothing plays. Any change to the voices
 * has to be followed by Retrack, or the registration no longer matches them.
 */
#include "engine/audio/AudioSource.h"

#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/runtime/Engine.h"
#include "engine/core/Excerpt.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Trace.h"
#include "engine/data/ComponentRegistry.h"

namespace engine {

QUORVEL_COMPONENT(AudioSource);

namespace {
AudioSystem* System() {
    Engine* e = Engine::Current();
    return e ? e->GetSystem<AudioSystem>() : nullptr;
}
// Rounds to three decimals, so a float pitch of 1.05 is traced as 1.05 and not with its conversion
// error.
double Round3(double v) { return std::round(v * 1000.0) / 1000.0; }
}  // namespace

AudioSource::~AudioSource() {
    // Objects normally end through OnDestroy; this covers sources freed without it.
    EndVoice(main_);
    for (Voice& v : oneShots_) EndVoice(v);
    oneShots_.clear();
    // Track was given this pointer, so it has to be withdrawn before the object is gone.
    if (tracked_)
        if (AudioSystem* s = System()) s->Untrack(this);
}

void AudioSource::Play() {
    if (!IsActiveAndEnabled()) {
        Log::Warning("AudioSource on '{0}' is switched off and cannot play", Excerpt(gameObject().name));
        return;
    }
    if (!clip) {
        Log::Warning("AudioSource on '{0}' has no clip to play", Excerpt(gameObject().name));
        return;
    }
    // StartVoice overwrites the Voice, device number included; without this the old sound could no
    // longer be stopped.
    EndVoice(main_);
    StartVoice(main_, clip, 1);
    Retrack();
}

void AudioSource::Stop() {
    EndVoice(main_);
    for (Voice& v : oneShots_) EndVoice(v);
    oneShots_.clear();
    Retrack();
}

void AudioSource::PlayOneShot(const Ref<AudioClip>& oneShot, float volumeScale) {
    if (!IsActiveAndEnabled()) {
        Log::Warning("AudioSource on '{0}' is switched off and cannot play a one-shot", Excerpt(gameObject().name));
        return;
    }
    if (!oneShot) {
        Log::Error("PlayOneShot on '{0}' was given no clip", Excerpt(gameObject().name));
        return;
    }
    oneShots_.emplace_back();
    StartVoice(oneShots_.back(), oneShot, volumeScale);
    ++oneShotsStarted_;
    Retrack();
}

float AudioSource::time() const {
    if (!main_.active) return 0;
    // A device voice reports its own offset; `position` advances only for voices timed here.
    if (main_.device)
        if (AudioSystem* s = System()) return s->VoiceOffset(main_.device);
    return static_cast<float>(main_.position);
}

void AudioSource::StartVoice(Voice& v, const Ref<AudioClip>& c, float volumeScale) {
    v = Voice{};
    v.active = true;
    v.clip = c;
    v.volumeScale = volumeScale;
    // Started inside a frame, the frame's time went by before the start; between frames, it did not.
    v.fresh = Engine::Current() && Engine::Current()->InFrame();
    // Recognised by address: only the main voice can loop, whatever `loop` says when a one-shot
    // starts.
    const bool looping = &v == &main_ && loop;
    // Without an audio system or a buffer, `device` stays 0, which makes AdvanceVoice time the
    // voice itself.
    if (AudioSystem* s = System(); s && c->Buffer() != 0)
        v.device = s->StartVoice(c->Buffer(), Gain(v), pitch, looping);
    TraceSound(*c);
}

void AudioSource::EndVoice(Voice& v) {
    if (v.device)
        if (AudioSystem* s = System()) s->StopVoice(v.device);
    v = Voice{};
}

float AudioSource::Gain(const Voice& v) const {
    if (mute) return 0;
    float g = volume * v.volumeScale;
    // Negative products become 0; volume 0.5 with a scale of 0.5 gives 0.25.
    return g > 0 ? g : 0;
}

// Returns false once the voice has ended; the caller then has to end and remove it.
bool AudioSource::AdvanceVoice(Voice& v, bool looping, float unscaledDelta) {
    AudioSystem* s = System();
    if (v.device) {
        // Sent on every advance, which is how changes to volume, pitch, mute and loop reach a
        // sound already playing.
        if (s) s->SetVoice(v.device, Gain(v), pitch, looping);
        return s && s->VoicePlaying(v.device);
    }
    // Skips the first advance of a voice started inside a frame, as that delta belongs to time
    // before the start.
    if (v.fresh) {
        v.fresh = false;
        return true;
    }
    const double length = v.clip ? v.clip->length() : 0.0;
    // A pitch of 0 or less holds the position, so a clip with a length does not end while it
    // lasts.
    v.position += static_cast<double>(unscaledDelta) * (pitch > 0 ? pitch : 0);
    if (v.position < length) return true;
    if (!looping) return false;
    // Keeps the overshoot: 2.5 seconds into a 2-second clip becomes 0.5. An empty clip is left out
    // because fmod by zero gives NaN.
    if (length > 0) v.position = std::fmod(v.position, length);
    return true;
}

void AudioSource::AdvanceVoices(float unscaledDelta) {
    if (main_.active && !AdvanceVoice(main_, loop, unscaledDelta)) EndVoice(main_);
    for (size_t i = 0; i < oneShots_.size();) {
        if (AdvanceVoice(oneShots_[i], false, unscaledDelta)) {
            ++i;
        } else {
            EndVoice(oneShots_[i]);
            // The next one-shot moves into this index, so i is not advanced.
            oneShots_.erase(oneShots_.begin() + static_cast<long>(i));
        }
    }
    // May unregister the source while the audio system is still in its call to this method.
    Retrack();
}

void AudioSource::Retrack() {
    const bool busy = main_.active || !oneShots_.empty();
    if (busy == tracked_) return;
    AudioSystem* s = System();
    // tracked_ is left as it was, so a later call tries again.
    if (!s) return;
    if (busy)
        s->Track(this);
    else
        s->Untrack(this);
    tracked_ = busy;
}

void AudioSource::TraceSound(const AudioClip& c) const {
    if (!Trace::IsOpen()) return;
    Trace::Event("sound", {{"clip", c.name}, {"source", gameObject().name}, {"pitch", Round3(pitch)}});
}

void AudioSource::OnEnable() {
    // Checking the clip first avoids Play's warning for sources that have none.
    if (playOnAwake && clip) Play();
}

// One-shots end too, and nothing resumes; switching on again can only start the clip from its
// beginning.
void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { Stop(); }

}  // namespace engine
