/*
 * Turns a sound file or PCM from code into a clip and hands its samples to the audio system as a
 * device buffer. The loader registered here leads asset requests to FromFile, which decodes,
 * checks and then calls Upload; FromSamples joins at the same last step. Unusable input gives a
 * silent placeholder instead of null, so callers can go on using the clip. The audio system is
 * looked up through the current engine both when uploading and when the clip is destroyed, and
 * either may find none.
 */
#include "engine/audio/AudioClip.h"

#include <sndfile.h>

#include <filesystem>

#include "engine/audio/AudioSystem.h"
#include "engine/runtime/Engine.h"
#include "engine/core/Excerpt.h"
#include "engine/core/Log.h"
#include "engine/data/Assets.h"

namespace engine {

namespace {
// Longest clip read, in frames: an hour at 48 kHz.
constexpr sf_count_t kMaxFrames = sf_count_t{48000} * 3600;

// Null when no engine is current or it has no audio system; callers have to check.
AudioSystem* System() {
    Engine* e = Engine::Current();
    return e ? e->GetSystem<AudioSystem>() : nullptr;
}

std::string StemOf(const std::string& path) { return std::filesystem::path(path).stem().string(); }

// Initialising this constant is what registers the loader; its value is never read.
[[maybe_unused]] const bool clipLoader = [] {
    Assets::RegisterLoader<AudioClip>([](const std::string& file, const std::string& path) -> std::unique_ptr<Asset> {
        return AudioClip::FromFile(file, path);
    });
    return true;
}();
}  // namespace

AudioClip::~AudioClip() {
    // Zero means that no buffer was ever made, as for placeholders and clips loaded without a
    // device.
    if (buffer_ == 0) return;
    if (AudioSystem* s = System()) s->DeleteBuffer(buffer_);
}

// Length, samples and buffer all stay 0. An AudioSource therefore times such a clip itself, and
// unless looping it ends at the first advance that counts time.
std::unique_ptr<AudioClip> AudioClip::Placeholder(const std::string& name) {
    auto clip = std::make_unique<AudioClip>();
    clip->name = name;
    clip->placeholder = true;
    return clip;
}

std::unique_ptr<AudioClip> AudioClip::FromFile(const std::string& file, const std::string& path) {
    // Both may come from a reference inside another file: quoted short.
    const std::string shown = Excerpt(path.empty() ? file : path, 200);
    const std::string name = StemOf(path.empty() ? file : path);
    if (file.empty()) {
        Log::Error("Audio clip '{0}' was not found; it plays as silence", shown);
        return Placeholder(name);
    }
    SF_INFO info{};
    SNDFILE* sf = sf_open(file.c_str(), SFM_READ, &info);
    if (!sf) {
        Log::Error("Audio clip '{0}' ({1}) cannot be decoded: {2}; it plays as silence", shown, file,
                   sf_strerror(nullptr));
        return Placeholder(name);
    }
    // Besides limiting the formats, this keeps a zero sample rate out of the length division
    // below.
    if (info.channels < 1 || info.channels > 2 || info.samplerate <= 0) {
        Log::Error("Audio clip '{0}' ({1}) has {2} channels at {3} Hz; only mono and stereo are played", shown, file,
                   info.channels, info.samplerate);
        sf_close(sf);
        return Placeholder(name);
    }
    // Float files are scaled to the 16-bit range instead of clipping.
    sf_command(sf, SFC_SET_SCALE_FLOAT_INT_READ, nullptr, SF_TRUE);
    // Read in blocks up to the end: a damaged file may give no length (SF_COUNT_MAX for a truncated
    // Ogg) or a wrong one, which must not size a buffer.
    const bool lengthKnown = info.frames >= 0 && info.frames < kMaxFrames;
    std::vector<short> pcm;
    // Only a hint to avoid regrowing: 48,000 stereo frames reserve 96,000 samples. The vector's
    // size still comes from what is really read.
    if (lengthKnown) pcm.reserve(static_cast<size_t>(info.frames) * static_cast<size_t>(info.channels));
    constexpr sf_count_t kBlock = 16384;
    std::vector<short> block(static_cast<size_t>(kBlock) * static_cast<size_t>(info.channels));
    // Counts frames, not single samples; one stereo frame is two shorts.
    sf_count_t read = 0;
    // The limit is tested before each block, so the last block may pass it: with full blocks,
    // reading stops after 10,547 of them, at 172,802,048 frames. Only the n frames just read are
    // appended, since a short block leaves older data behind them.
    for (sf_count_t n; read < kMaxFrames && (n = sf_readf_short(sf, block.data(), kBlock)) > 0; read += n)
        pcm.insert(pcm.end(), block.begin(), block.begin() + n * info.channels);
    sf_close(sf);
    // A file that states a length of 0 and yields nothing is a valid empty clip, not a decoding
    // failure.
    if (read == 0 && info.frames != 0) {
        Log::Error("Audio clip '{0}' ({1}) cannot be decoded: no sound could be read; it plays as silence", shown,
                   file);
        return Placeholder(name);
    }
    if (!lengthKnown) {
        Log::Warning("Audio clip '{0}' ({1}) does not give its length (a damaged file?): {2} frames read", shown,
                     file, static_cast<long long>(read));
    } else if (read < info.frames) {
        Log::Warning("Audio clip '{0}' ({1}) is truncated: {2} of {3} frames read", shown, file,
                     static_cast<long long>(read), static_cast<long long>(info.frames));
    }

    auto clip = std::make_unique<AudioClip>();
    clip->name = name;
    clip->channels_ = info.channels;
    clip->frequency_ = info.samplerate;
    clip->samples_ = static_cast<long>(read);
    // Uses the frames actually read, so a truncated file gets its real length: 72,000 frames at
    // 48,000 Hz last 1.5 seconds.
    clip->length_ = static_cast<float>(static_cast<double>(read) / info.samplerate);
    // Upload reads channels_ and frequency_, so they have to be set before this call.
    clip->Upload(pcm.data(), clip->samples_);
    return clip;
}

std::unique_ptr<AudioClip> AudioClip::FromSamples(const std::string& name, const std::vector<short>& pcm, int channels,
                                                  int frequency) {
    if (channels < 1 || channels > 2 || frequency <= 0) {
        Log::Error("Audio clip '{0}': {1} channels at {2} Hz cannot be played", name, channels, frequency);
        return Placeholder(name);
    }
    auto clip = std::make_unique<AudioClip>();
    clip->name = name;
    clip->channels_ = channels;
    clip->frequency_ = frequency;
    // An incomplete last frame is dropped: 5 stereo samples count as 2 frames.
    clip->samples_ = static_cast<long>(pcm.size() / static_cast<size_t>(channels));
    clip->length_ = static_cast<float>(static_cast<double>(clip->samples_) / frequency);
    clip->Upload(pcm.data(), clip->samples_);
    return clip;
}

void AudioClip::Upload(const short* pcm, long frames) {
    AudioSystem* s = System();
    // Not an error: the clip keeps its length and format, with which sources can time it silently.
    if (!s || !s->HasDevice() || frames <= 0) return;
    buffer_ = s->CreateBuffer(pcm, frames, channels_, frequency_);
    if (buffer_ == 0) Log::Error("Audio clip '{0}' could not be handed to the sound device; it plays as silence", name);
}

}  // namespace engine
