/*
 * Builds its own sound files with libsndfile, loads them through Assets::Load and checks the clip
 * that comes back against the lines captured in the log. The suite set-up writes the files once
 * into a temporary folder: good WAV and Ogg tones, cut copies of an Ogg, a text file and an empty
 * one. A load that fails still gives a usable clip, marked as a placeholder, and the tests play
 * such clips through an AudioSource. Two further tests make clips from samples in memory and from
 * a scene fixture.
 */
#include "engine/audio/AudioClip.h"

#include <gtest/gtest.h>
#include <sndfile.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/runtime/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/data/Assets.h"

namespace {

namespace fs = std::filesystem;

/// Writes a short tone through libsndfile; false when this libsndfile cannot write the format.
bool WriteTone(const fs::path& file, int format, int channels, int rate, double seconds) {
    SF_INFO info{};
    info.channels = channels;
    info.samplerate = rate;
    info.format = format;
    // The check looks at the channel count and rate as well as the format, so all three are filled
    // in first.
    if (!sf_format_check(&info)) return false;
    SNDFILE* sf = sf_open(file.c_str(), SFM_WRITE, &info);
    if (!sf) return false;
    const long frames = std::lround(seconds * rate);
    // Samples are interleaved: 0.25 s of stereo at 44100 Hz is 11025 frames and 22050 floats.
    std::vector<float> pcm(static_cast<size_t>(frames) * channels);
    // The whole-number division turns a sample index into its frame, so both channels get the same
    // value: samples 6 and 7 are both frame 3.
    for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = 0.5f * static_cast<float>(std::sin(static_cast<double>(i / channels) * 0.05));
    // This call counts frames, not floats; passing pcm.size() would read past the end of a stereo
    // buffer.
    sf_writef_float(sf, pcm.data(), frames);
    sf_close(sf);
    return true;
}

// The folder and the Ogg flag are static and shared by the suite, while each test gets a fresh log
// and engine.
class AudioClipTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The process id keeps test processes running at the same time out of each other's folder.
        dir = fs::temp_directory_path() / ("quorvel-clips-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        // WAV is required, so a failure here is fatal to the set-up; Ogg is optional and only sets
        // a flag.
        ASSERT_TRUE(WriteTone(dir / "Tone.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 22050, 0.5));
        ASSERT_TRUE(WriteTone(dir / "Wide.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 2, 44100, 0.25));
        haveOgg = WriteTone(dir / "Chord.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 2, 44100, 0.75);
        // Cut copies of an Ogg: in its headers, and in its sound (which leaves it without a length).
        if (haveOgg && WriteTone(dir / "Long.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 2, 44100, 20.0)) {
            std::ifstream in(dir / "Long.ogg", std::ios::binary);
            std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            std::ofstream(dir / "CutHeaders.ogg", std::ios::binary) << bytes.substr(0, 1000);
            // An Ogg reader takes the total length from the position stored in the last page, and
            // that page is in the half dropped here.
            std::ofstream(dir / "CutSound.ogg", std::ios::binary) << bytes.substr(0, bytes.size() / 2);
        }
        std::ofstream(dir / "Garbage.wav") << "this is not a sound file\n";
        std::ofstream(dir / "Empty.ogg");
    }
    static void TearDownTestSuite() { fs::remove_all(dir); }

    static inline fs::path dir;
    static inline bool haveOgg = false;
    // Declared before the engine, so it already captures while the engine starts and is destroyed
    // after it.
    engine::LogCapture log;
    engine::Engine engine;
};

TEST_F(AudioClipTest, DecodesWavAndOggWithTheirNameAndLength) {
    struct Case {
        const char* file;
        const char* name;
        int channels, frequency;
        float length;
    } cases[] = {
        {"Tone.wav", "Tone", 1, 22050, 0.5f},
        {"Wide.wav", "Wide", 2, 44100, 0.25f},
        {"Chord.ogg", "Chord", 2, 44100, 0.75f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Only the Ogg case is passed over; the WAV cases still run where Ogg cannot be written.
        if (std::string(c.file).ends_with(".ogg") && !haveOgg) continue;
        engine::Ref<engine::AudioClip> clip = engine::Assets::Load<engine::AudioClip>((dir / c.file).string());
        ASSERT_TRUE(clip);
        EXPECT_FALSE(clip->placeholder);
        EXPECT_EQ(clip->name, c.name);
        EXPECT_EQ(clip->channels(), c.channels);
        EXPECT_EQ(clip->frequency(), c.frequency);
        // The tolerance of 0.002 s is about 88 frames at 44100 Hz.
        EXPECT_NEAR(clip->length(), c.length, 0.002);
        EXPECT_EQ(clip->Buffer(), 0u);  // headless: nothing is handed to a device
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

// A truncated Ogg: cut in its headers it cannot be decoded; cut in its sound it gives no length,
// which must not size the buffer, and plays what could be read.
TEST_F(AudioClipTest, ATruncatedOggIsReportedAndNeverBreaksTheLoad) {
    // This file is the last one written from the long Ogg, so its presence stands for both cut
    // copies.
    if (!fs::exists(dir / "CutSound.ogg")) GTEST_SKIP() << "this libsndfile writes no Ogg";
    struct Case {
        const char* file;
        bool placeholder;
        engine::LogLevel level;
        const char* says;
    } cases[] = {
        {"CutHeaders.ogg", true, engine::LogLevel::Error, "cannot be decoded"},
        {"CutSound.ogg", false, engine::LogLevel::Warning, "does not give its length"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Drops the engine's start-up line and those of the case before, so that the single line
        // expected below belongs to this load.
        log.Clear();
        const std::string path = (dir / c.file).string();
        engine::Ref<engine::AudioClip> clip = engine::Assets::Load<engine::AudioClip>(path);
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->placeholder, c.placeholder);
        if (!c.placeholder) {
            // How many seconds half the bytes hold depends on the encoder, so only wide bounds are
            // checked; staying under 20 shows that the length comes from what was decoded.
            EXPECT_GT(clip->length(), 0.5f);
            EXPECT_LT(clip->length(), 20.0f);
        }
        ASSERT_EQ(log.Lines().size(), 1u) << ::testing::PrintToString(log.Texts());
        EXPECT_EQ(log.Lines()[0].level, c.level);
        EXPECT_NE(log.Lines()[0].text.find(path), std::string::npos) << log.Lines()[0].text;
        EXPECT_NE(log.Lines()[0].text.find(c.says), std::string::npos) << log.Lines()[0].text;
    }
}

// Covers a missing file, one with unknown content and one of zero bytes; all three must end in the
// same kind of silent clip.
TEST_F(AudioClipTest, AClipThatCannotBeLoadedIsLoggedWithItsPathAndPlaysSilently) {
    struct Case {
        std::string path;
        const char* name;
    } cases[] = {
        {"audio/NoSuchClip.wav", "NoSuchClip"},
        {(dir / "Garbage.wav").string(), "Garbage"},
        {(dir / "Empty.ogg").string(), "Empty"},
    };
    engine::SceneObject& o = engine::SceneObject::Create("speaker");
    auto& source = o.AddComponent<engine::AudioSource>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        log.Clear();
        engine::Ref<engine::AudioClip> clip = engine::Assets::Load<engine::AudioClip>(c.path);
        ASSERT_TRUE(clip);
        EXPECT_TRUE(clip->placeholder);
        EXPECT_EQ(clip->name, c.name);
        EXPECT_FLOAT_EQ(clip->length(), 0);
        ASSERT_EQ(log.Count(engine::LogLevel::Error), 1);
        EXPECT_NE(log.Lines()[0].text.find(c.path), std::string::npos) << log.Lines()[0].text;

        // One source serves every case. A clip of zero length must have ended within two frames,
        // whether started as the source's own clip or as a one-shot.
        source.clip = clip;
        source.Play();
        source.PlayOneShot(clip);
        engine.Frame(0.02f);
        engine.Frame(0.02f);
        EXPECT_FALSE(source.isPlaying());
        EXPECT_EQ(source.oneShotsPlaying(), 0);
    }
}

TEST_F(AudioClipTest, ClipsMadeInCodeKeepTheirShape) {
    std::vector<short> pcm(8000 * 2);
    auto stereo = engine::AudioClip::FromSamples("Made", pcm, 2, 8000);
    // The 16000 shorts are 8000 stereo frames, and samples() counts frames, which makes 1 s at
    // 8000 Hz.
    EXPECT_EQ(stereo->samples(), 8000);
    EXPECT_FLOAT_EQ(stereo->length(), 1.0f);
    // An unsupported channel count gives a placeholder and a log line, not an empty reference.
    auto bad = engine::AudioClip::FromSamples("Bad", pcm, 6, 8000);
    EXPECT_TRUE(bad->placeholder);
    EXPECT_TRUE(log.Contains("Audio clip 'Bad': 6 channels at 8000 Hz cannot be played"));
}

TEST_F(AudioClipTest, SceneSourcesReadTheirSettingsAndAMissingClipDoesNotStopTheScene) {
    ASSERT_TRUE(engine.LoadSceneNow(QUORVEL_FIXTURE_DIR "/audio/Sources.json", engine::LoadSceneMode::Single));
    auto* music = engine::SceneObject::Find("Music")->GetComponent<engine::AudioSource>();
    auto* sfx = engine::SceneObject::Find("Sfx")->GetComponent<engine::AudioSource>();
    auto* broken = engine::SceneObject::Find("Broken")->GetComponent<engine::AudioSource>();
    ASSERT_TRUE(music && sfx && broken);
    // No frame has run yet, so playback must have begun during the scene load itself.
    EXPECT_TRUE(music->isPlaying());  // playOnAwake
    EXPECT_EQ(music->clip->name, "Theme");
    EXPECT_TRUE(music->loop);
    EXPECT_FLOAT_EQ(music->volume, 0.5f);
    EXPECT_FLOAT_EQ(music->pitch, 1.1f);
    EXPECT_FALSE(sfx->isPlaying());
    EXPECT_TRUE(sfx->mute);
    EXPECT_TRUE(sfx->clip.IsEmpty());
    EXPECT_TRUE(broken->clip->placeholder);
    EXPECT_TRUE(log.Contains("Audio clip 'audio/NoSuchClip.wav' was not found; it plays as silence"));
    // Half a second is enough for the silent placeholder to end while the looping music goes on.
    engine.RunFor(0.5, 0.02f);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_FALSE(broken->isPlaying());
}

}  // namespace
