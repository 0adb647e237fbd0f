/*
 * Drives one AudioSource frame by frame and checks its position, its one-shot counts, the log and
 * the trace. Time moves only through engine frames of a fixed 0.02 s, so results depend on the
 * number of frames and not on the speed of the machine. The source's own clip and its one-shots
 * are followed separately: a one-shot neither replaces nor restarts the clip, while Stop or
 * switching off ends both.
 */
#include "engine/audio/AudioSource.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "AudioTestClips.h"
#include "engine/audio/AudioSystem.h"
#include "engine/runtime/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"

namespace {

using audiotest::MakeClip;

/// Records the run's trace in a temporary file and hands back its "sound" lines.
class SoundTrace {
public:
    // The process id keeps test processes running side by side from writing to the same trace.
    SoundTrace() : path_((std::filesystem::temp_directory_path() / ("quorvel-sound-" + std::to_string(::getpid()) + ".jsonl")).string()) {
        engine::Trace::Open(path_);
    }
    ~SoundTrace() {
        // Needed for a test that leaves on a failed assertion before it reads the trace; the file
        // is closed before it is removed.
        engine::Trace::Close();
        std::filesystem::remove(path_);
    }
    std::vector<nlohmann::json> Sounds() {
        // Closing comes first so that every line is in the file before it is read. It also ends
        // the recording, so call this after the last sound of interest.
        engine::Trace::Close();
        std::vector<nlohmann::json> out;
        std::ifstream in(path_);
        for (std::string line; std::getline(in, line);) {
            auto j = nlohmann::json::parse(line);
            if (j["event"] == "sound") out.push_back(j);
        }
        return out;
    }

private:
    std::string path_;
};

/// Headless: no sound device, so every source times its playback itself.
class AudioSourceTest : public ::testing::Test {
protected:
    engine::LogCapture log;  // made before the engine, to see its start-up line
    engine::Engine engine;
    // The members are built in the order written, so the engine exists before the object and its
    // source are created.
    engine::SceneObject& object = engine::SceneObject::Create("sfx");
    engine::AudioSource& source = object.AddComponent<engine::AudioSource>();
    engine::Ref<engine::AudioClip> music = MakeClip("Theme", 2.0f);
    engine::Ref<engine::AudioClip> hit = MakeClip("EnemyHit", 0.25f);

    /// Whole frames of 0.02 s, counted, so timings do not hinge on float sums.
    void Run(double seconds) {
        // Rounding matters because a quotient such as 1.9 / 0.02 may fall just below 95, and
        // cutting it off would lose a frame.
        for (long n = std::lround(seconds / 0.02); n > 0; --n) engine.Frame(0.02f);
    }
};

TEST_F(AudioSourceTest, PlayStartsTheClipFromItsBeginning) {
    source.clip = music;
    source.Play();
    EXPECT_TRUE(source.isPlaying());
    EXPECT_FLOAT_EQ(source.time(), 0);
    Run(0.5);
    // The tolerance leaves room for one frame of 0.02 s either way.
    EXPECT_NEAR(source.time(), 0.5, 0.03);
    source.Play();  // playing again restarts
    EXPECT_TRUE(source.isPlaying());
    EXPECT_FLOAT_EQ(source.time(), 0);
    EXPECT_EQ(source.clip, music);
}

TEST_F(AudioSourceTest, ClipEndsOnItsOwnUnlessLooping) {
    source.clip = music;
    source.Play();
    Run(1.9);
    EXPECT_TRUE(source.isPlaying());
    // This brings the total to 2.1 s, past the 2 s clip; a clip that has ended reports its time as
    // 0 again.
    Run(0.2);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_FLOAT_EQ(source.time(), 0);

    source.loop = true;
    source.Play();
    Run(5.1);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_NEAR(source.time(), 1.1, 0.05);  // 5.1 s into a 2 s loop
}

// The 0.25 s one-shots start at 0 and 0.1 s, so they end at about 0.25 and 0.35 s. The checks at
// 0.1, 0.3 and 0.4 s therefore find two, one and none playing.
TEST_F(AudioSourceTest, TwoOneShotsOverlapAndLeaveTheClipAlone) {
    source.clip = music;
    source.Play();
    source.PlayOneShot(hit);
    Run(0.1);
    source.PlayOneShot(hit);
    EXPECT_EQ(source.oneShotsStarted(), 2);
    EXPECT_EQ(source.oneShotsPlaying(), 2);
    EXPECT_EQ(source.clip, music);
    EXPECT_TRUE(source.isPlaying());

    Run(0.2);  // the first has ended, the second still sounds
    EXPECT_EQ(source.oneShotsPlaying(), 1);
    Run(0.1);
    EXPECT_EQ(source.oneShotsPlaying(), 0);
    // The started count is a running total and does not fall when a one-shot ends.
    EXPECT_EQ(source.oneShotsStarted(), 2);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_EQ(source.clip, music);
}

TEST_F(AudioSourceTest, OneShotsNeedNoClipOfTheSourcesOwn) {
    source.PlayOneShot(hit, 0.5f);
    source.PlayOneShot(hit, 0.5f);
    EXPECT_EQ(source.oneShotsPlaying(), 2);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_TRUE(source.clip.IsEmpty());
}

TEST_F(AudioSourceTest, StopEndsTheClipAndEveryOneShot) {
    source.clip = music;
    source.Play();
    source.PlayOneShot(hit);
    source.PlayOneShot(hit);
    Run(0.1);
    source.Stop();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(source.oneShotsPlaying(), 0);
    EXPECT_EQ(source.oneShotsStarted(), 2);
    EXPECT_EQ(source.clip, music);  // stopping keeps the clip selected
    // More frames are run to show that nothing stopped comes back by itself.
    Run(0.1);
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSourceTest, PitchSetsTheSpeedOfTheClipAndItsOneShots) {
    source.pitch = 1.1f;
    source.clip = music;
    source.Play();
    source.PlayOneShot(hit);
    Run(0.22);  // 0.25 s of one-shot at 1.1 times the speed lasts 0.227 s
    EXPECT_EQ(source.oneShotsPlaying(), 1);
    // The twelfth frame reaches 0.24 s, just past the 0.227 s the one-shot lasts.
    Run(0.02);
    EXPECT_EQ(source.oneShotsPlaying(), 0);
    Run(1.54);  // 2 s of clip at 1.1 lasts 1.818 s
    EXPECT_TRUE(source.isPlaying());
    // The time is the position in the clip, not the seconds elapsed: after 1.78 s at this pitch it
    // is 1.958 s, still short of 2.
    EXPECT_NEAR(source.time(), 1.78 * 1.1, 0.05);
    Run(0.06);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_FLOAT_EQ(source.pitch, 1.1f);
}

TEST_F(AudioSourceTest, MuteToggledTwiceComesBackAndNeverStopsPlayback) {
    source.clip = music;
    source.Play();
    source.mute = !source.mute;
    EXPECT_TRUE(source.mute);
    Run(0.3);
    EXPECT_TRUE(source.isPlaying());
    source.PlayOneShot(hit);  // a muted source still starts and times its one-shots
    EXPECT_EQ(source.oneShotsPlaying(), 1);
    source.mute = !source.mute;
    EXPECT_FALSE(source.mute);
    Run(0.2);
    EXPECT_TRUE(source.isPlaying());
    // The 0.3 s spent muted count in full, so the position is that of a source never muted.
    EXPECT_NEAR(source.time(), 0.5, 0.03);
    EXPECT_FLOAT_EQ(source.volume, 1);
}

TEST_F(AudioSourceTest, EveryPlayAndOneShotIsTraced) {
    // Opened before the first Play, since only sounds started while the trace is open are
    // recorded.
    SoundTrace trace;
    source.pitch = 1.1f;
    source.clip = music;
    source.Play();
    source.PlayOneShot(hit);
    source.PlayOneShot(hit);
    auto sounds = trace.Sounds();
    ASSERT_EQ(sounds.size(), 3u);
    const char* clips[] = {"Theme", "EnemyHit", "EnemyHit"};
    for (size_t i = 0; i < sounds.size(); ++i) {
        EXPECT_EQ(sounds[i]["clip"], clips[i]);
        EXPECT_EQ(sounds[i]["source"], "sfx");
        // The float 1.1f widened to double is about 1.10000002, which would fail here; the trace
        // has to hold the short decimal 1.1.
        EXPECT_DOUBLE_EQ(sounds[i]["pitch"].get<double>(), 1.1);
    }
}

// Each refusal has its own log message and must leave the playing state, the started count and the
// trace untouched.
TEST_F(AudioSourceTest, RequestsThatCannotPlayAreLoggedAndChangeNothing) {
    SoundTrace trace;
    source.Play();  // no clip
    EXPECT_FALSE(source.isPlaying());
    EXPECT_TRUE(log.Contains("AudioSource on 'sfx' has no clip to play"));

    source.PlayOneShot(engine::Ref<engine::AudioClip>());
    EXPECT_EQ(source.oneShotsStarted(), 0);
    EXPECT_TRUE(log.Contains("PlayOneShot on 'sfx' was given no clip"));

    source.clip = music;
    // Only the component is switched off; its object stays active.
    source.SetEnabled(false);
    source.Play();
    source.PlayOneShot(hit);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(source.oneShotsStarted(), 0);
    EXPECT_TRUE(log.Contains("AudioSource on 'sfx' is switched off and cannot play"));
    // Read last, because reading closes the trace and would hide a sound recorded later.
    EXPECT_TRUE(trace.Sounds().empty());
}

TEST_F(AudioSourceTest, SwitchingOffStopsAndSwitchingOnPlaysOnAwake) {
    // The object is switched off first so that the clip is in place when it is switched on again,
    // which is the moment playOnAwake acts.
    object.SetActive(false);
    source.clip = music;
    object.SetActive(true);  // playOnAwake is set by default
    EXPECT_TRUE(source.isPlaying());
    source.PlayOneShot(hit);
    object.SetActive(false);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(source.oneShotsPlaying(), 0);

    // The clip is still set, so the silence after this switch comes from playOnAwake alone.
    source.playOnAwake = false;
    object.SetActive(true);
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSourceTest, PlaybackGoesOnWhileTheGameIsPaused) {
    // With a time scale of 0 the game's clock stands still, so the position can only advance by
    // the unscaled frame time.
    engine::Time::SetTimeScale(0);
    source.clip = music;
    source.Play();
    Run(0.5);
    EXPECT_NEAR(source.time(), 0.5, 0.03);
}

TEST_F(AudioSourceTest, DestroyingAPlayingSourceLeavesNothingBehind) {
    source.clip = music;
    source.Play();
    source.PlayOneShot(hit);
    // From here on the fixture's object and source references must not be used.
    engine::Destroy(object);
    Run(0.1);  // the system must not touch the freed source
    engine::SceneObject& other = engine::SceneObject::Create("other");
    auto& second = other.AddComponent<engine::AudioSource>();
    // A one-shot on a new source shows that the system still times and ends sounds after the loss
    // of the first.
    second.PlayOneShot(hit);
    Run(0.3);
    EXPECT_EQ(second.oneShotsPlaying(), 0);
}

TEST_F(AudioSourceTest, OneInfoLineSaysThereIsNoSoundDevice) {
    source.clip = music;
    source.Play();
    source.PlayOneShot(hit);
    Run(0.1);
    int lines = 0;
    // Start-up, Play and PlayOneShot each give an occasion to mention the silence; both wordings
    // are counted together so that only one line in all may do so.
    for (auto& l : log.Lines())
        if (l.text.find("plays silently") != std::string::npos || l.text.find("play silently") != std::string::npos) {
            EXPECT_EQ(l.level, engine::LogLevel::Info);
            ++lines;
        }
    EXPECT_EQ(lines, 1);
    EXPECT_FALSE(engine.GetSystem<engine::AudioSystem>()->HasDevice());
}

}  // namespace
