/*
 * Checks how shake requests turn into camera noise gain and how zoom-outs widen the orthographic
 * size, by stepping the engine with chosen frame lengths and reading the camera after each step. A
 * request holds its strength for its duration and then fades, and the strongest one sets the gain.
 * A zoom-out is spread over sixty timed steps that begin inside the call. The first fixture builds
 * the camera in code; the second loads a scene in which a registered requester passes calls on to
 * the shaker.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/runtime/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/MissingReference.h"
#include "engine/runtime/SceneManager.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/render/VirtualCamera.h"
#include "game/camera/CameraSaker.h"
#include "game/camera/CameraShakeRequester.h"

using namespace engine;

namespace {

class CameraShake : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        SceneObject& o = SceneObject::Create("CMV Camera");
        o.tag = "CMV Camera";
        rig = &o.AddComponent<VirtualCamera>();
        // The zoom tests calculate their expected sizes from this starting size of 6.
        rig->orthographicSize = 6;
        saker = &o.AddComponent<CameraSaker>();
    }
    float Gain() const { return rig->noise.amplitudeGain; }

    LogCapture log;
    Engine engine;
    VirtualCamera* rig = nullptr;
    CameraSaker* saker = nullptr;
};

}  // namespace

TEST_F(CameraShake, WithoutRequestsTheGainIsForcedToZero) {
    EXPECT_EQ(CameraSaker::GetCameraSaker().Get(), saker);
    rig->noise.amplitudeGain = 1;  // whatever the designers set
    engine.Frame(1.0f / 60);
    EXPECT_EQ(Gain(), 0.0f);
    // Setting the gain a second time shows that it is rewritten in later frames too, not just in
    // the first.
    rig->noise.amplitudeGain = 0.5f;
    engine.Frame(1.0f / 60);
    EXPECT_EQ(Gain(), 0.0f);
}

TEST_F(CameraShake, BossAndWallShakeTogetherHoldTheStrongerThenFade) {
    saker->RequestShake(1, 0.1f);
    saker->RequestShake(1.5f, 0.1f);
    const float dt = 1.0f / 60;
    std::vector<float> gains;
    std::vector<size_t> counts;
    // Forty frames are about 0.67 s, well beyond the 0.1 s hold and the 0.15 s fade, so the last
    // entries show the settled state.
    for (int i = 0; i < 40; ++i) {
        engine.Frame(dt);
        gains.push_back(Gain());
        counts.push_back(saker->Requests().size());
    }
    // Full strength for the 0.1 s of the requests (six frames), never the sum of both.
    for (int i = 0; i < 6; ++i) EXPECT_FLOAT_EQ(gains[i], 1.5f) << "frame " << i;
    // Then a fade at 10 units per second down to 0, within a further 0.15 s (nine frames) and one frame of slack.
    size_t zeroAt = 0;
    for (size_t i = 6; i < gains.size(); ++i) {
        EXPECT_LE(gains[i], gains[i - 1]) << "frame " << i;
        // Keeps the first zero frame. Index 0 can stand for "not found" because the search starts
        // at 6.
        if (gains[i] == 0 && zeroAt == 0) zeroAt = i;
    }
    ASSERT_GT(zeroAt, 6u);
    // Fading from 1.5 at 10 per second takes 0.15 s, which is nine frames of 1/60 s.
    EXPECT_LE(zeroAt, 6u + 9u + 1u);
    // By index 7 one fade step has been taken: 1.5 - 10/60 is about 1.333.
    EXPECT_NEAR(gains[7], 1.5f - 10 * dt, 1e-4);
    // The weaker request is dropped first.
    auto firstWith = [&](size_t n) {
        // Gives the first frame with at most n requests left, or the number of frames if that
        // never happens, so a missing removal makes the comparisons below fail.
        for (size_t i = 0; i < counts.size(); ++i)
            if (counts[i] <= n) return i;
        return counts.size();
    };
    // Both requests fade at the same rate, so strength 1 runs out after about six steps and
    // strength 1.5 after about nine.
    EXPECT_LT(firstWith(1), firstWith(0));
    EXPECT_EQ(counts.back(), 0u);
}

TEST_F(CameraShake, AmountZeroIsRemovedInTheNextFrame) {
    // The five-second duration does not keep a request of strength 0 in the list.
    saker->RequestShake(0, 5);
    EXPECT_EQ(saker->Requests().size(), 1u);
    engine.Frame(1.0f / 60);
    EXPECT_TRUE(saker->Requests().empty());
    EXPECT_EQ(Gain(), 0.0f);
}

TEST_F(CameraShake, OneArgumentRequestFadesFromTheNextFrame) {
    const float dt = 1.0f / 60;
    // Without a duration the first frame still shows the full 2; the next is one step lower, 2 -
    // 10/60, or about 1.833.
    saker->RequestShake(2);
    engine.Frame(dt);
    EXPECT_FLOAT_EQ(Gain(), 2);
    engine.Frame(dt);
    EXPECT_NEAR(Gain(), 2 - 10 * dt, 1e-5);
}

TEST_F(CameraShake, PauseFreezesTheShake) {
    // A hold of 0.05 s covers three frames, so after five the request is partway through its fade.
    saker->RequestShake(1, 0.05f);
    for (int i = 0; i < 5; ++i) engine.Frame(1.0f / 60);
    Time::SetTimeScale(0);
    engine.Frame(1.0f / 60);
    float held = Gain();
    // Proves that the pause fell inside the fade. With a gain of 0 or 1, an unchanged value would
    // say nothing about whether fading had stopped.
    ASSERT_GT(held, 0);
    ASSERT_LT(held, 1);
    for (int i = 0; i < 30; ++i) engine.Frame(1.0f / 60);
    EXPECT_EQ(Gain(), held);
    ASSERT_EQ(saker->Requests().size(), 1u);
    Time::SetTimeScale(1);
    for (int i = 0; i < 30; ++i) engine.Frame(1.0f / 60);
    EXPECT_EQ(Gain(), 0.0f);
}

TEST_F(CameraShake, ZoomOutTakesSixtyStepsTheFirstAtOnce) {
    saker->CameraExpand(1.2f);
    // One step is 1.2/60 = 0.02, and it has been applied before any frame runs.
    EXPECT_NEAR(saker->GetCameraExpand(), 6.02f, 1e-5);
    // 20 ms frames: every 17 ms wait ends in the frame after it began.
    for (int i = 0; i < 59; ++i) engine.Frame(0.02f);
    // The step made in the call plus 59 frames gives all sixty steps: 6 + 60 * 0.02 = 7.2. The
    // extra frames below show that no further step follows.
    EXPECT_NEAR(rig->orthographicSize, 7.2f, 1e-4);
    for (int i = 0; i < 10; ++i) engine.Frame(0.02f);
    EXPECT_NEAR(rig->orthographicSize, 7.2f, 1e-4);
}

TEST_F(CameraShake, ZoomOutWaitsAreSeventeenMilliseconds) {
    saker->CameraExpand(6);  // 0.1 per step
    // 16.8 ms frames: a 17 ms wait needs two of them (a 16.7 ms one would need one).
    for (int i = 0; i < 10; ++i) engine.Frame(0.0168f);
    // Ten frames complete five waits. With the immediate step that makes six steps of 0.1, so the
    // size is 6.6.
    EXPECT_NEAR(rig->orthographicSize, 6 + 0.1f * 6, 1e-4);
}

TEST_F(CameraShake, ZoomOutsAddUpAndStandStillWhilePaused) {
    saker->CameraExpand(1);
    saker->CameraExpand(2);
    for (int i = 0; i < 20; ++i) engine.Frame(0.02f);
    float midway = rig->orthographicSize;
    // Both zoom-outs run side by side, each having made 1 + 20 = 21 steps. Together they add 3/60
    // per step: 6 + 21 * 0.05 = 7.05.
    EXPECT_NEAR(midway, 6 + 3.0f * 21 / 60, 1e-4);
    Time::SetTimeScale(0);
    for (int i = 0; i < 50; ++i) engine.Frame(0.02f);
    EXPECT_EQ(rig->orthographicSize, midway);
    Time::SetTimeScale(1);
    // Each zoom-out has 39 steps left, so fifty frames finish both and the size ends at 6 + 1 + 2
    // = 9.
    for (int i = 0; i < 50; ++i) engine.Frame(0.02f);
    EXPECT_NEAR(rig->orthographicSize, 9, 1e-4);
}

TEST_F(CameraShake, ZoomOutOfZeroChangesNothing) {
    saker->CameraExpand(0);
    for (int i = 0; i < 70; ++i) engine.Frame(0.02f);
    EXPECT_EQ(rig->orthographicSize, 6.0f);
}

TEST(CameraSakerSetUp, MissingVirtualCameraIsReportedOnce) {
    Log::SetEcho(false);
    LogCapture log;
    Engine engine;
    SceneObject& o = SceneObject::Create("Rig");
    auto& saker = o.AddComponent<CameraSaker>();
    // A request is accepted even though the object has no camera. The five frames that follow must
    // not repeat the error, while asking for the camera size throws.
    saker.RequestShake(1, 1);
    for (int i = 0; i < 5; ++i) engine.Frame(1.0f / 60);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("CameraSaker on 'Rig' needs a VirtualCamera on the same object: no shake, no zoom-out"));
    EXPECT_THROW(saker.GetCameraExpand(), MissingReference);
}

namespace {

class ShakeRequester : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        // The assertions stop the setup when the scene or its requester cannot be found, before
        // the pointers are used.
        ASSERT_TRUE(engine.LoadSceneNow(std::string(QUORVEL_FIXTURE_DIR) + "/game/core/shake_requester.json",
                                        LoadSceneMode::Single));
        requester = CameraShakeRequester::GetCameraShakeRequester().Get();
        ASSERT_NE(requester, nullptr);
        rig = SceneObject::FindWithTag("CMV Camera")->GetComponent<VirtualCamera>();
    }
    // Returns the first object of that name in the active scene, or null if there is none. The
    // tests use it to reach objects that they then switch on.
    SceneObject* Named(const std::string& name) {
        for (auto& o : SceneManager::GetActiveScene()->Objects())
            if (o->name == name) return o.get();
        return nullptr;
    }
    LogCapture log;
    Engine engine;
    CameraShakeRequester* requester = nullptr;
    VirtualCamera* rig = nullptr;
};

}  // namespace

TEST_F(ShakeRequester, ForwardsShakesAndZoomOutsToTheLinkedSaker) {
    requester->RequestShake(1.5f, 0.1f);
    requester->CameraExpand(2);
    engine.Frame(0.02f);
    EXPECT_FLOAT_EQ(rig->noise.amplitudeGain, 1.5f);
    // The scene's camera starts at size 8. One step is made in the call and one after the 0.02 s
    // frame, each 2/60, giving about 8.067.
    EXPECT_NEAR(rig->orthographicSize, 8 + 2.0f * 2 / 60, 1e-5);
}

TEST_F(ShakeRequester, SecondRequesterDestroysItsOwnObjectAndReEnablingKeepsTheFirst) {
    Ref<SceneObject> second(Named("SecondRequester"));
    ASSERT_TRUE(second);
    second->SetActive(true);
    engine.Frame(1.0f / 60);
    EXPECT_FALSE(second);
    EXPECT_EQ(CameraShakeRequester::GetCameraShakeRequester().Get(), requester);

    Ref<SceneObject> first(&requester->gameObject());
    // Switching off and on runs the enable code again. The requester must recognise itself as the
    // registered one, or it would destroy its own object as a duplicate.
    first->SetActive(false);
    first->SetActive(true);
    engine.Frame(1.0f / 60);
    EXPECT_TRUE(first);
    EXPECT_EQ(CameraShakeRequester::GetCameraShakeRequester().Get(), requester);
}

TEST_F(ShakeRequester, UnlinkedRequesterFailsTheCall) {
    // The registered requester has to be gone before the unlinked one is switched on; otherwise
    // the newcomer would count as a second requester and be destroyed.
    Destroy(requester->gameObject());
    engine.Frame(1.0f / 60);
    EXPECT_FALSE(CameraShakeRequester::GetCameraShakeRequester());
    SceneObject* unlinked = Named("UnlinkedRequester");
    unlinked->SetActive(true);
    auto* r = CameraShakeRequester::GetCameraShakeRequester().Get();
    ASSERT_EQ(r, unlinked->GetComponent<CameraShakeRequester>());
    EXPECT_THROW(r->RequestShake(1, 0.1f), MissingReference);
    EXPECT_THROW(r->CameraExpand(1), MissingReference);
}
