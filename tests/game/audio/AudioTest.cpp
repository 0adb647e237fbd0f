/*
 * Drives the game's sound calls against a real engine scene and checks which clips start and what
 * state the two sources are left in. The fixture builds a manager object with a music child and an
 * effects child, and fills the manager's two lists with named silent clips. Static AudioController
 * calls take no manager argument; they reach the manager under test through its registration.
 * Started clips are observed through the trace file, whereas pitch, mute, volume and clip are read
 * straight from the sources. Failed name lookups show up as warnings in the captured log.
 */
#include <unistd.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/runtime/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/MissingReference.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Trace.h"
#include "game/audio/AudioController.h"
#include "game/audio/AudioManager.h"

using namespace engine;
using Bgm = AudioController::AudioBgmName;
using Hit = AudioController::AudioHitName;

namespace {

/// Records the run's trace and gives back the clips that started, as "source:clip".
class SoundTrace {
public:
    // The process id in the file name keeps test processes that run at the same time from writing
    // to one another's trace. Sounds started before construction are not recorded here.
    SoundTrace() : path_((std::filesystem::temp_directory_path() / ("quorvel_audio_test_" + std::to_string(::getpid()) + ".jsonl")).string()) {
        Trace::Open(path_);
    }
    ~SoundTrace() {
        Trace::Close();
        std::remove(path_.c_str());
    }
    // The trace is closed before the file is read, so that the lines written so far are complete
    // on disk, and is opened again afterwards so that the object can go on recording. Events other
    // than "sound" are skipped, and the rest keep the order in which they started.
    std::vector<std::string> Played() {
        Trace::Close();
        std::vector<std::string> out;
        std::ifstream in(path_);
        for (std::string line; std::getline(in, line);) {
            auto j = nlohmann::json::parse(line);
            if (j["event"] == "sound") out.push_back(j["source"].get<std::string>() + ":" + j["clip"].get<std::string>());
        }
        Trace::Open(path_);
        return out;
    }

private:
    std::string path_;
};

class AudioFacade : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        SceneObject& o = SceneObject::Create("AudioManager");
        music = &SceneObject::Create("music", &o.transform()).AddComponent<AudioSource>();
        sfx = &SceneObject::Create("sfx", &o.transform()).AddComponent<AudioSource>();
        // Neither source may start by itself, or the trace and the one-shot counts would contain
        // sounds that no test asked for.
        music->playOnAwake = sfx->playOnAwake = false;
        music->loop = true;
        manager = &o.AddComponent<AudioManager>();
        manager->musicSource = Ref<AudioSource>(music);
        manager->sfxSource = Ref<AudioSource>(sfx);
        // There is deliberately no "WallHit" music here, while the effects list below has one: the
        // enumeration test relies on that gap.
        for (const char* n : {"MainInterface", "Theme", "Theme1", "BossBgm"}) manager->musicSounds.push_back(MakeSound(n, n));
        for (const char* n : {"MainButton", "EnemyHit", "PlayerHit", "WallHit", "BossHit", "GameWin"})
            manager->sfxSounds.push_back(MakeSound(n, n));
    }
    // The returned Sound refers to a clip owned by `clips`. Growing that vector moves the owning
    // pointers but not the clips, so earlier references stay valid. The entry name and the clip
    // name are separate, which lets a test tell two entries with equal names apart.
    Sound MakeSound(const std::string& name, const std::string& clipName) {
        // One second of silence at 8 kHz.
        clips.push_back(AudioClip::FromSamples(clipName, std::vector<short>(8000, 0), 1, 8000));
        return Sound{name, Ref<AudioClip>(clips.back().get())};
    }

    // Declared before the engine, so it is constructed first and destroyed last and covers the
    // engine's whole lifetime.
    LogCapture log;
    Engine engine;
    std::vector<std::unique_ptr<AudioClip>> clips;
    AudioSource* music = nullptr;
    AudioSource* sfx = nullptr;
    AudioManager* manager = nullptr;
};

}  // namespace

TEST_F(AudioFacade, EnumerationValuesPickTheirClips) {
    struct Case {
        int value;
        const char* sfxClip;
        const char* musicClip;  // null: no such music in the list
    };
    // The same integer is cast to both enumerations. Values 6 and -1 give the same clips as 0, and
    // 5 has its own effect but the same music as 0.
    const Case cases[] = {
        {0, "MainButton", "MainInterface"}, {1, "EnemyHit", "Theme"}, {2, "PlayerHit", "Theme1"},
        {3, "WallHit", nullptr},            {4, "BossHit", "BossBgm"}, {5, "GameWin", "MainInterface"},
        {6, "MainButton", "MainInterface"}, {-1, "MainButton", "MainInterface"},
    };
    for (const Case& c : cases) {
        SoundTrace trace;
        // The log is emptied for each case; otherwise the warning from value 3 would still be
        // found when values 4 and later expect none.
        log.Clear();
        // The effect is requested before the music, and `expected` is built in that same order.
        AudioController::IsPlaySfx(static_cast<Hit>(c.value));
        AudioController::IsPlayMusic(static_cast<Bgm>(c.value));
        std::vector<std::string> expected = {std::string("sfx:") + c.sfxClip};
        if (c.musicClip) expected.push_back(std::string("music:") + c.musicClip);
        EXPECT_EQ(trace.Played(), expected) << "value " << c.value;
        EXPECT_EQ(log.Contains("没有对应音乐"), c.musicClip == nullptr) << "value " << c.value;
    }
}

TEST_F(AudioFacade, FirstOfTwoEntriesWithTheSameNameWins) {
    // The new entry goes in front, so the list holds "EnemyHit" twice, with clips "EnemyHitFirst"
    // and "EnemyHit". A lookup that ran on to the last match would give the second.
    manager->sfxSounds.insert(manager->sfxSounds.begin(), MakeSound("EnemyHit", "EnemyHitFirst"));
    SoundTrace trace;
    AudioController::IsPlaySfx(Hit::EnemyHit);
    EXPECT_EQ(trace.Played(), std::vector<std::string>{"sfx:EnemyHitFirst"});
}

TEST_F(AudioFacade, UnknownNameLogsAndTheMusicGoesOn) {
    manager->PlayMusic("Theme");
    engine.Frame(0.1f);
    manager->PlayMusic("theme");  // names compare exactly
    manager->StopMusic("Nope");
    manager->PlaySfx("Nope");
    // One warning comes from each of the three failed calls: "theme", "Nope" as music and "Nope"
    // as an effect. The last line was logged by PlaySfx, so effects share the music's message
    // text.
    EXPECT_EQ(log.Count(LogLevel::Warning), 3);
    EXPECT_EQ(log.Lines().back().text, "没有对应音乐");
    EXPECT_TRUE(music->isPlaying());
    EXPECT_EQ(music->clip->name, "Theme");
    EXPECT_EQ(sfx->oneShotsStarted(), 0);
}

TEST_F(AudioFacade, SameMusicAgainRestartsAtTheCurrentPitchAndStopKeepsTheClip) {
    AudioController::IsPlayMusic(Bgm::Theme);
    AudioController::MusicSpeedUp(1);
    // Ten frames make about 0.17 s, enough to pass 0.1 s while staying well inside the one-second
    // clip, so looping cannot bring the time back to 0.
    for (int i = 0; i < 10; ++i) engine.Frame(1.0f / 60);
    ASSERT_GT(music->time(), 0.1f);
    AudioController::IsPlayMusic(Bgm::Theme);
    // No frame has run since the restart, so the time is exactly 0.
    EXPECT_EQ(music->time(), 0.0f);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_FLOAT_EQ(music->pitch, 1.1f);

    // The name given differs from the music that is playing. The source stops all the same and is
    // left holding the named clip, not "Theme".
    manager->StopMusic("BossBgm");
    EXPECT_FALSE(music->isPlaying());
    EXPECT_EQ(music->clip->name, "BossBgm");
}

TEST_F(AudioFacade, EffectsOverlap) {
    AudioController::IsPlaySfx(Hit::EnemyHit);
    AudioController::IsPlaySfx(Hit::EnemyHit);
    EXPECT_EQ(sfx->oneShotsStarted(), 2);
    // No frame runs between the calls and the clips last a second, so both effects are still
    // sounding.
    EXPECT_EQ(sfx->oneShotsPlaying(), 2);
    EXPECT_EQ(sfx->clip, Ref<AudioClip>());  // one-shots leave the source's own clip alone
}

TEST_F(AudioFacade, MusicPitchByLevel) {
    // Each level sets the pitch outright instead of multiplying it: three calls in a row for 1.2
    // still leave 1.2. Out-of-range levels have no common result, as -1 gives 1.2 and 7 gives 1.1.
    const std::pair<int, float> cases[] = {{2, 1.2f}, {3, 1.2f}, {-1, 1.2f}, {0, 1.0f}, {1, 1.1f}, {7, 1.1f}};
    for (auto [level, pitch] : cases) {
        AudioController::MusicSpeedUp(level);
        EXPECT_FLOAT_EQ(music->pitch, pitch) << "level " << level;
    }
    EXPECT_FLOAT_EQ(sfx->pitch, 1.0f);
}

TEST_F(AudioFacade, ToggleFlipsOneSourceAndOtherValuesDoNothing) {
    AudioController::AudioToggle(2);
    AudioController::AudioToggle(-1);
    EXPECT_FALSE(music->mute);
    EXPECT_FALSE(sfx->mute);
    AudioController::AudioToggle(0);
    EXPECT_TRUE(music->mute);
    EXPECT_FALSE(sfx->mute);
    AudioController::AudioToggle(1);
    EXPECT_TRUE(sfx->mute);
    AudioController::AudioToggle(0);
    EXPECT_FALSE(music->mute);
    EXPECT_TRUE(sfx->mute);
}

TEST_F(AudioFacade, VolumesAreSetBeforeTheFirstFrame) {
    // Values written before the first frame are overwritten during it, with 0.5 for music and 0.3
    // for effects. Later changes through the manager hold.
    music->volume = sfx->volume = 1;
    EXPECT_FLOAT_EQ(manager->GetMusicVolume(), 1);
    engine.Frame(1.0f / 60);
    EXPECT_FLOAT_EQ(manager->GetMusicVolume(), 0.5f);
    EXPECT_FLOAT_EQ(manager->GetSFXVolume(), 0.3f);
    manager->SFXVolume(0.8f);
    EXPECT_FLOAT_EQ(sfx->volume, 0.8f);
}

TEST_F(AudioFacade, OneManagerPerSceneAndNoneIsAnError) {
    EXPECT_EQ(AudioManager::GetAudioManager().Get(), manager);
    SceneObject& second = SceneObject::Create("SecondAudioManager");
    second.AddComponent<AudioManager>();
    // The reference is needed because `second` itself must not be used once the frame has
    // destroyed its object; the Ref then tests false.
    Ref<SceneObject> secondRef(&second);
    engine.Frame(1.0f / 60);
    EXPECT_FALSE(secondRef);
    EXPECT_EQ(AudioManager::GetAudioManager().Get(), manager);

    Destroy(manager->gameObject());
    // Destruction is carried out by the frame. After it no manager is registered, and the static
    // calls throw instead of silently doing nothing.
    engine.Frame(1.0f / 60);
    EXPECT_THROW(AudioController::IsPlaySfx(Hit::EnemyHit), MissingReference);
    EXPECT_THROW(AudioController::IsPlayMusic(Bgm::Theme), MissingReference);
}
