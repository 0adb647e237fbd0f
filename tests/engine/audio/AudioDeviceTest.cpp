// With a sound device: OpenAL Soft's null backend stands in for a sound card, so the device path
// (buffers, voices, their end) runs on machines without one.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "AudioTestClips.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/runtime/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace {

TEST(AudioDeviceTest, SourcesPlayStopAndEndOnARealDevice) {
    ::setenv("ALSOFT_DRIVERS", "null", 0);  // must be set before the first device opens
    engine::LogCapture log;
    engine::Engine engine({.headless = false});
    auto* audio = engine.GetSystem<engine::AudioSystem>();
    ASSERT_NE(audio, nullptr);
    if (!audio->HasDevice()) GTEST_SKIP() << "no OpenAL device opens here";
    EXPECT_TRUE(log.Contains("Audio: sound device '" + audio->DeviceName() + "' opened"));

    auto music = audiotest::MakeClip("Theme", 2.0f, 2);
    auto hit = audiotest::MakeClip("EnemyHit", 0.15f);
    EXPECT_NE(music->Buffer(), 0u);
    EXPECT_NE(hit->Buffer(), 0u);

    engine::SceneObject& o = engine::SceneObject::Create("sfx");
    auto& source = o.AddComponent<engine::AudioSource>();
    source.clip = music;
    source.pitch = 1.1f;
    source.Play();
    source.PlayOneShot(hit);
    source.PlayOneShot(hit);
    engine.Frame(0.02f);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_EQ(source.oneShotsPlaying(), 2);
    source.mute = !source.mute;
    source.mute = !source.mute;
    engine.Frame(0.02f);
    EXPECT_TRUE(source.isPlaying());

    // The device plays in real time: wait (a little) for the one-shots to end on their own.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (source.oneShotsPlaying() > 0 && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        engine.Frame(0.02f);
    }
    EXPECT_EQ(source.oneShotsPlaying(), 0);
    EXPECT_EQ(source.oneShotsStarted(), 2);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_GT(source.time(), 0.0f);

    source.Stop();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

}  // namespace
