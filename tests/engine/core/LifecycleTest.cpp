/*
 * Checks the order in which the engine runs component callbacks, and when objects really go away.
 * Most tests build objects or load a fixture scene, drive whole frames by hand and compare the
 * journal that Probe components write to. That journal is reached through a static call and
 * outlives a test, so it is cleared before each test and again wherever set-up entries would blur
 * a comparison. Lifetimes are followed through Ref, which turns false once its target is
 * destroyed.
 */
#include <gtest/gtest.h>

#include "Probe.h"
#include "engine/runtime/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/MissingReference.h"
#include "engine/runtime/SceneManager.h"

using namespace engine;

namespace {

class Lifecycle : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        Probe::Journal().clear();
    }
    // Members are destroyed in reverse order, so the log capture goes before the engine does.
    Engine engine;
    LogCapture log;
};

std::string Fixture(const std::string& name) { return std::string(QUORVEL_FIXTURE_DIR) + "/core/" + name; }

TEST_F(Lifecycle, SceneActivationWakesEveryObjectBeforeAnyStart) {
    ASSERT_TRUE(engine.LoadSceneNow(Fixture("two_objects.json"), LoadSceneMode::Single));
    std::vector<std::string> expected = {"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"};
    EXPECT_EQ(Probe::Journal(), expected);
    // Start belongs to the first frame, not to the load: the journal held only Awake and OnEnable
    // until here.
    engine.Frame(1.0f / 60);
    expected.insert(expected.end(), {"a.Start", "b.Start"});
    EXPECT_EQ(Probe::Journal(), expected);
}

TEST_F(Lifecycle, ObjectCreatedSwitchedOffWakesOnFirstSwitchOn) {
    ASSERT_TRUE(engine.LoadSceneNow(Fixture("two_objects.json"), LoadSceneMode::Single));
    engine.Frame(1.0f / 60);
    Probe::Journal().clear();
    SceneObject* hidden = nullptr;
    for (auto& o : SceneManager::GetActiveScene()->Objects())
        if (o->name == "Hidden") hidden = o.get();
    ASSERT_NE(hidden, nullptr);
    // A frame passes with the object still off, to show that running frames alone never wakes it.
    engine.Frame(1.0f / 60);
    EXPECT_TRUE(Probe::Journal().empty());
    hidden->SetActive(true);
    EXPECT_EQ(Probe::Journal(), (std::vector<std::string>{"h.Awake", "h.OnEnable"}));
    // Switched off and on again before any frame has run, so Start is still due. The second
    // switch-on gives OnEnable but no second Awake, and the frame then gives one Start.
    hidden->SetActive(false);
    hidden->SetActive(true);
    engine.Frame(1.0f / 60);
    EXPECT_EQ(Probe::Journal(),
              (std::vector<std::string>{"h.Awake", "h.OnEnable", "h.OnDisable", "h.OnEnable", "h.Start"}));
}

TEST_F(Lifecycle, InstantiateWakesActiveCloneBeforeReturning) {
    SceneObject& original = SceneObject::Create("Original");
    original.AddComponent<Probe>().label = "orig";
    Probe::Journal().clear();
    SceneObject& clone = Instantiate(original);
    EXPECT_EQ(clone.name, "Original(Clone)");
    // The entries carry "orig", so the label was copied to the clone before its Awake ran.
    EXPECT_EQ(Probe::Journal(), (std::vector<std::string>{"orig.Awake", "orig.OnEnable"}));
    EXPECT_EQ(clone.GetComponent<Probe>()->label, "orig");
}

TEST_F(Lifecycle, FrameOrderIsFixedUpdateThenUpdateThenLateUpdate) {
    SceneObject& o = SceneObject::Create("O");
    auto& p = o.AddComponent<Probe>();
    p.label = "p";
    p.recordSteps = true;
    Probe::Journal().clear();
    // A frame of 0.02 s yields exactly one FixedUpdate here; a longer or shorter one could yield
    // another number and break the comparison.
    engine.Frame(0.02f);
    EXPECT_EQ(Probe::Journal(), (std::vector<std::string>{"p.Start", "p.FixedUpdate", "p.Update", "p.LateUpdate"}));
}

TEST_F(Lifecycle, DestroyTakesEffectAtEndOfFrame) {
    SceneObject& o = SceneObject::Create("Doomed");
    auto& p = o.AddComponent<Probe>();
    p.label = "d";
    Ref<SceneObject> ref(&o);
    Ref<Probe> probeRef(&p);
    struct Killer : Component {
        Ref<SceneObject> target;
        bool aliveAfterCall = false;
        void Update() override {
            if (!target) return;
            Destroy(target.Get());
            // Read inside the same Update, straight after Destroy: the target must still count as
            // alive until the frame ends.
            aliveAfterCall = static_cast<bool>(target);
        }
    };
    auto& k = SceneObject::Create("Killer").AddComponent<Killer>();
    k.target = ref;
    engine.Frame(1.0f / 60);
    EXPECT_TRUE(k.aliveAfterCall);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(probeRef);
    // Killer writes nothing to the journal, so the last entry can only come from the doomed
    // object.
    EXPECT_EQ(Probe::Journal().back(), "d.OnDestroy");
    EXPECT_THROW(ref->SetActive(true), MissingReference);
}

TEST_F(Lifecycle, DelayedDestroyCountsScaledTime) {
    SceneObject& o = SceneObject::Create("Later");
    Ref<SceneObject> ref(&o);
    Destroy(&o, 1.0f);
    // 59 frames make about 0.983 s, short of the 1 s delay. The two frames after the check bring
    // it to about 1.017 s, so rounding in the sum cannot decide the result.
    for (int i = 0; i < 59; ++i) engine.Frame(1.0f / 60);
    EXPECT_TRUE(ref);
    engine.Frame(1.0f / 60);
    engine.Frame(1.0f / 60);
    EXPECT_FALSE(ref);
}

TEST_F(Lifecycle, DeadRefInCallbackLogsOneErrorAndEndsOnlyThatCallback) {
    struct User : Component {
        Ref<SceneObject> target;
        int before = 0, after = 0;
        void Update() override {
            ++before;
            target->SetActive(false);
            ++after;
        }
    };
    SceneObject& victim = SceneObject::Create("Victim");
    auto& u = SceneObject::Create("User").AddComponent<User>();
    // Created after User, so its callbacks show whether the frame goes on past the exception.
    auto& p = SceneObject::Create("Bystander").AddComponent<Probe>();
    p.label = "b";
    p.recordSteps = true;
    u.target = Ref<SceneObject>(&victim);
    Destroy(&victim);
    engine.Frame(1.0f / 60);  // victim goes at the end of this frame
    Probe::Journal().clear();
    log.Clear();
    engine.Frame(1.0f / 60);
    // Update ran in both frames, but in the second the dead target threw between the two counters,
    // so before is 2 and after stays 1.
    EXPECT_EQ(u.before, 2);
    EXPECT_EQ(u.after, 1);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("MissingReference"));
    EXPECT_NE(std::find(Probe::Journal().begin(), Probe::Journal().end(), "b.LateUpdate"), Probe::Journal().end());
}

TEST_F(Lifecycle, DontDestroyOnLoadSurvivesSingleLoad) {
    ASSERT_TRUE(engine.LoadSceneNow(Fixture("two_objects.json"), LoadSceneMode::Single));
    SceneObject& keeper = SceneObject::Create("Keeper");
    DontDestroyOnLoad(keeper);
    Ref<SceneObject> k(&keeper);
    SceneObject* a = SceneObject::Find("A");
    ASSERT_NE(a, nullptr);
    // The second load brings a new object named A, so only a Ref to the old one can tell that the
    // first A is gone.
    Ref<SceneObject> aRef(a);
    ASSERT_TRUE(engine.LoadSceneNow(Fixture("two_objects.json"), LoadSceneMode::Single));
    EXPECT_TRUE(k);
    EXPECT_FALSE(aRef);
    EXPECT_TRUE(keeper.activeInHierarchy());
}

}  // namespace
