#include "engine/audio/AudioSystem.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AlsaErrorCapture.h"
#include "engine/core/Excerpt.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

QUORVEL_SYSTEM(AudioSystem, 60);

namespace {
// OpenAL Soft mixes up to 256 sources by default; leave room for other users of the device.
constexpr size_t maxSources = 192;

float Finite(float v, float fallback) { return std::isfinite(v) ? v : fallback; }

// The text of ALSA's last message in `said` ("ALSA lib file:line:(function) text"): why no
// device opened.
std::string LastAlsaMessage(const std::string& said) {
    std::string_view rest(said);
    while (!rest.empty() && rest.back() == '\n') rest.remove_suffix(1);
    const size_t nl = rest.find_last_of('\n');
    std::string_view last = nl == std::string_view::npos ? rest : rest.substr(nl + 1);
    const size_t at = last.find(") ");
    return std::string(at == std::string_view::npos ? last : last.substr(at + 2));
}

// Quiets OpenAL Soft's own log (its level is read once, at its first use) unless the player set
// a level: its errors while it probes for a backend are the reason no device opened, said once
// by the game instead.
void QuietOpenAlLog() { setenv("ALSOFT_LOGLEVEL", "0", 0); }
}  // namespace

AudioSystem::AudioSystem(Engine& engine) {
    if (engine.Options().headless) {
        Log::Info("Audio: headless run, no sound device opened; sources play silently");
        return;
    }
    OpenDevice();
}

AudioSystem::~AudioSystem() { CloseDevice(); }

void AudioSystem::OpenDevice() {
    // Where there is no sound card, OpenAL Soft's backend probe makes ALSA and OpenAL print a
    // burst of error lines. OpenAL is quieted by its log level, ALSA's messages are kept back; the
    // game then says it once. Where a device opens, ALSA's messages are printed as they were.
    // Standard error itself is never taken: whatever else is written meanwhile shows at once.
    QuietOpenAlLog();
    AlsaErrorCapture probe;
    ALCdevice* device = alcOpenDevice(nullptr);
    ALCcontext* context = device ? alcCreateContext(device, nullptr) : nullptr;
    bool started = context && alcMakeContextCurrent(context);
    const std::string said = probe.Finish();
    if (!started) {
        if (context) alcDestroyContext(context);
        if (device) alcCloseDevice(device);
        std::string reason = LastAlsaMessage(said);
        reason = reason.empty() ? "" : " (" + Excerpt(reason, 120) + ")";
        if (!device)
            Log::Info("Audio: no sound device could be opened{0}; sources play silently", reason);
        else
            Log::Info("Audio: the sound device did not start{0}; sources play silently", reason);
        return;
    }
    std::fwrite(said.data(), 1, said.size(), stderr);
    device_ = device;
    context_ = context;
    const ALCchar* name = alcGetString(device, ALC_DEVICE_SPECIFIER);
    deviceName_ = name ? name : "default";
    Log::Info("Audio: sound device '{0}' opened", deviceName_);
}

void AudioSystem::CloseDevice() {
    if (!device_) return;
    // Sources are deleted while the context is still current, since OpenAL calls act on the
    // current context. The context is then released and destroyed before its device is closed.
    for (unsigned s : allSources_) {
        ALuint id = s;
        alSourceStop(id);
        alSourcei(id, AL_BUFFER, 0);
        alDeleteSources(1, &id);
    }
    allSources_.clear();
    freeSources_.clear();
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(static_cast<ALCcontext*>(context_));
    alcCloseDevice(static_cast<ALCdevice*>(device_));
    context_ = nullptr;
    device_ = nullptr;
}

void AudioSystem::EndFrame() {
    if (tracked_.empty()) return;
    const float dt = Time::unscaledDeltaTime();
    // AdvanceVoices can untrack its source and so change tracked_ during the loop. The copy keeps
    // the iteration valid, and the lookup skips a source that was removed in the meantime.
    std::vector<AudioSource*> sources = tracked_;
    for (AudioSource* s : sources)
        if (std::find(tracked_.begin(), tracked_.end(), s) != tracked_.end()) s->AdvanceVoices(dt);
}

unsigned AudioSystem::CreateBuffer(const short* pcm, long frames, int channels, int frequency) {
    if (!device_ || frames <= 0 || (channels != 1 && channels != 2)) return 0;
    // Clears an error left by earlier calls, so the checks below see only failures from here.
    alGetError();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    if (alGetError() != AL_NO_ERROR) return 0;
    const ALenum format = channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    // 1000 stereo frames take 1000 * 2 * 2 = 4000 bytes.
    const ALsizei bytes = static_cast<ALsizei>(frames * channels * static_cast<long>(sizeof(short)));
    alBufferData(buffer, format, pcm, bytes, frequency);
    if (alGetError() != AL_NO_ERROR) {
        // The buffer name already exists when the upload fails and would leak if it were not
        // deleted.
        alDeleteBuffers(1, &buffer);
        return 0;
    }
    return buffer;
}

void AudioSystem::DeleteBuffer(unsigned buffer) {
    if (!device_ || buffer == 0) return;
    ALuint id = buffer;
    alDeleteBuffers(1, &id);
}

unsigned AudioSystem::StartVoice(unsigned buffer, float gain, float pitch, bool loop) {
    if (!device_ || buffer == 0) return 0;
    ALuint source = 0;
    // Free sources are used first, so the pool grows only when more sounds overlap than before.
    if (!freeSources_.empty()) {
        source = freeSources_.back();
        freeSources_.pop_back();
    } else if (allSources_.size() < maxSources) {
        alGetError();
        alGenSources(1, &source);
        if (alGetError() != AL_NO_ERROR) source = 0;
        if (source) {
            allSources_.push_back(source);
            // A 2D game: every source sits on the listener, unpanned and unattenuated.
            alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
            alSource3f(source, AL_POSITION, 0, 0, 0);
            alSourcef(source, AL_ROLLOFF_FACTOR, 0);
        }
    }
    if (!source) {
        // Logged once per system, so a burst of sounds does not flood the log.
        if (!sourceLimitLogged_) {
            Log::Warning("Audio: all {0} sound voices are busy; further sounds play silently", maxSources);
            sourceLimitLogged_ = true;
        }
        return 0;
    }
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
    // A reused source still has the gain, pitch and looping of its last sound, so all three are
    // set before it plays.
    SetVoice(source, gain, pitch, loop);
    alSourcePlay(source);
    return source;
}

void AudioSystem::SetVoice(unsigned voice, float gain, float pitch, bool loop) {
    if (!device_ || voice == 0) return;
    // A NaN gain becomes silence and a NaN pitch becomes 1; negative values are raised to 0.
    alSourcef(voice, AL_GAIN, std::max(0.0f, Finite(gain, 0)));
    alSourcef(voice, AL_PITCH, std::max(0.0f, Finite(pitch, 1)));
    alSourcei(voice, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}

bool AudioSystem::VoicePlaying(unsigned voice) const {
    if (!device_ || voice == 0) return false;
    // If the query fails, the voice counts as finished.
    ALint state = AL_STOPPED;
    alGetSourcei(voice, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING || state == AL_PAUSED;
}

float AudioSystem::VoiceOffset(unsigned voice) const {
    if (!device_ || voice == 0) return 0;
    ALfloat seconds = 0;
    alGetSourcef(voice, AL_SEC_OFFSET, &seconds);
    return seconds;
}

void AudioSystem::StopVoice(unsigned voice) {
    if (!device_ || voice == 0) return;
    alSourceStop(voice);
    // OpenAL refuses to delete a buffer that is still attached to a source, so detaching lets the
    // clip free it later. Each started voice must be stopped just once, or its id would be handed
    // out twice.
    alSourcei(voice, AL_BUFFER, 0);
    freeSources_.push_back(voice);
}

void AudioSystem::Track(AudioSource* source) {
    // A duplicate entry would advance the source twice a frame and run its silent playback at
    // double speed.
    if (std::find(tracked_.begin(), tracked_.end(), source) == tracked_.end()) tracked_.push_back(source);
}

void AudioSystem::Untrack(AudioSource* source) {
    tracked_.erase(std::remove(tracked_.begin(), tracked_.end(), source), tracked_.end());
}

}  // namespace engine
