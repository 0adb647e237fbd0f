/*
 * Runs scene loading, cloning and event calls on a real Engine and checks the live objects
 * afterwards. Each test gets a fresh engine and log capture from the fixture, then either loads a
 * JSON scene at once or queues a load and steps frames by hand until it takes effect. Results are
 * mostly read through static lookups, so a test depends on the world its own engine set up. Probe
 * components write their lifecycle calls to one static journal, which is what shows whether an
 * object has woken.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "Probe.h"
#include "engine/runtime/Engine.h"
#include "engine/core/Log.h"
#include "engine/runtime/SceneManager.h"
#include "engine/data/Assets.h"
#include "engine/data/SceneEvent.h"

using namespace engine;

namespace {

// QUORVEL_FIXTURE_DIR must be defined by the build as a string; the other test files' fixtures sit
// in sibling folders of "core".
std::string Fixture(const std::string& name) { return std::string(QUORVEL_FIXTURE_DIR) + "/core/" + name; }

class Scenes : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        // The journal is static and outlives a test, so old entries would break the checks that
        // expect it to be empty.
        Probe::Journal().clear();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(1.0f / 60);
    }
    Engine engine;
    LogCapture log;
};

TEST_F(Scenes, HeldLoadActivatesOnlyOnReleaseAndReplacesTheCurrentScene) {
    ASSERT_TRUE(engine.LoadSceneNow(Fixture("two_objects.json"), LoadSceneMode::Single));
    SceneObject& keeper = SceneObject::Create("Keeper");
    // The single-mode load below replaces the scene; without this Keeper would go with it and the
    // reference would dangle at the last check.
    DontDestroyOnLoad(keeper);
    auto op = SceneManager::LoadSceneAsync(Fixture("scene_b.json"));
    // The hold is set before any frame runs, so the load has no chance to activate first.
    op->allowSceneActivation = false;
    Frames(5);
    EXPECT_EQ(SceneManager::GetActiveScene()->name, "TwoObjects");
    EXPECT_FALSE(op->isDone);
    op->allowSceneActivation = true;
    // One frame after the release must be enough; the test does not wait for parsing separately.
    Frames(1);
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(SceneManager::GetActiveScene()->name, "SceneB");
    EXPECT_EQ(SceneManager::sceneCount(), 1);
    EXPECT_EQ(SceneObject::Find("A"), nullptr);
    EXPECT_TRUE(keeper.activeInHierarchy());
}

TEST_F(Scenes, NewestReleasedLoadActivatesEvenIfAnEarlierOneIsAbandonedWhileHeld) {
    ASSERT_TRUE(engine.LoadSceneNow(Fixture("two_objects.json"), LoadSceneMode::Single));
    auto first = SceneManager::LoadSceneAsync(Fixture("scene_b.json"));
    first->allowSceneActivation = false;
    auto second = SceneManager::LoadSceneAsync(Fixture("scene_c.json"));
    second->allowSceneActivation = false;
    Frames(3);
    // Only the later request is released. The earlier one is still held in front of it and must
    // not block it, nor replace SceneC afterwards.
    second->allowSceneActivation = true;
    Frames(1);
    EXPECT_EQ(SceneManager::GetActiveScene()->name, "SceneC");
    EXPECT_FALSE(first->isDone);
}

TEST_F(Scenes, HeldLoadThatNobodyHoldsAnyMoreIsDropped) {
    ASSERT_TRUE(engine.LoadSceneNow(Fixture("two_objects.json"), LoadSceneMode::Single));
    auto op = SceneManager::LoadSceneAsync(Fixture("scene_b.json"));
    op->allowSceneActivation = false;
    // Waiting for the parse leaves the flag as the one thing holding the load back, so the count
    // of 1 below cannot come from slow parsing.
    op->parsed.wait();
    Frames(1);
    EXPECT_EQ(engine.PendingLoadCount(), 1u);
    // This gives up the test's handle, the last one outside the engine. Nobody could release the
    // load any more, so the next frame takes the pending count from 1 to 0.
    op.reset();
    Frames(1);
    EXPECT_EQ(engine.PendingLoadCount(), 0u);
    EXPECT_EQ(SceneManager::GetActiveScene()->name, "TwoObjects");
}

TEST_F(Scenes, SynchronousLoadInsideAFrameHappensAtItsEnd) {
    // Requests a scene from inside Update and records which scene is active straight after the
    // call. Clearing the path makes it fire once; otherwise each later frame would load again.
    struct Loader : Component {
        std::string path;
        std::string sceneDuringCall;
        void Update() override {
            if (path.empty()) return;
            SceneManager::LoadScene(path);
            sceneDuringCall = SceneManager::GetActiveScene()->name;
            path.clear();
        }
    };
    ASSERT_TRUE(engine.LoadSceneNow(Fixture("two_objects.json"), LoadSceneMode::Single));
    SceneObject& o = SceneObject::Create("Loader");
    // The component is read after SceneB has replaced the first scene, so its object has to
    // survive the load.
    DontDestroyOnLoad(o);
    auto& l = o.AddComponent<Loader>();
    l.path = Fixture("scene_b.json");
    Frames(1);
    EXPECT_EQ(l.sceneDuringCall, "TwoObjects");
    EXPECT_EQ(SceneManager::GetActiveScene()->name, "SceneB");
}

TEST_F(Scenes, AdditiveLoadKeepsTheActiveScene) {
    ASSERT_TRUE(engine.LoadSceneNow(Fixture("two_objects.json"), LoadSceneMode::Single));
    ASSERT_TRUE(engine.LoadSceneNow(Fixture("scene_b.json"), LoadSceneMode::Additive));
    EXPECT_EQ(SceneManager::sceneCount(), 2);
    EXPECT_EQ(SceneManager::GetActiveScene()->name, "TwoObjects");
    EXPECT_NE(SceneObject::Find("BRoot"), nullptr);
}

TEST_F(Scenes, ReferencesResolveAcrossObjectsAndIncludedParts) {
    ASSERT_TRUE(engine.LoadSceneNow(Fixture("two_objects.json"), LoadSceneMode::Single));
    auto* a = SceneObject::Find("A")->GetComponent<Probe>();
    auto* b = SceneObject::Find("B")->GetComponent<Probe>();
    // A refers to B's object and B to A's component, so whichever is built first names something
    // that does not exist yet. References can therefore be linked only after both are built.
    EXPECT_EQ(a->other.Get(), &b->gameObject());
    EXPECT_EQ(b->otherProbe.Get(), a);
    EXPECT_EQ(b->transform().Position(), Vec3(3, 4, 0));

    std::string scene = Fixture("with_parts.json");
    std::ifstream in(scene);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    // The fixture carries the word PART where the real path goes. Only its first occurrence is
    // replaced, and if it were absent, find would give npos and replace would throw
    // std::out_of_range.
    text.replace(text.find("PART"), 4, Fixture("part.json"));
    std::string tmp = ::testing::TempDir() + "/with_parts.json";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the load reads it.
    std::ofstream(tmp) << text;
    ASSERT_TRUE(engine.LoadSceneNow(tmp, LoadSceneMode::Single));
    auto* mainA = SceneObject::Find("MainA")->GetComponent<Probe>();
    auto* partB = SceneObject::Find("PartB")->GetComponent<Probe>();
    EXPECT_EQ(mainA->other.Get(), &partB->gameObject());
    EXPECT_EQ(partB->other.Get(), &mainA->gameObject());
}

TEST_F(Scenes, InstantiateRepointsInternalReferencesAndKeepsOutsideOnes) {
    SceneObject* proto = Assets::Template(Fixture("tree_template.json"));
    ASSERT_NE(proto, nullptr);
    EXPECT_FALSE(proto->activeInHierarchy());
    EXPECT_TRUE(Probe::Journal().empty());  // templates never wake
    SceneObject& outside = SceneObject::Create("Outside");
    // Gives the template one reference that leads out of its own tree. This comes after the
    // journal check because a Probe added to a live object writes entries of its own.
    proto->GetComponent<Probe>()->otherProbe = Ref<Probe>(&outside.AddComponent<Probe>());

    SceneObject& clone = Instantiate(*proto);
    Probe* root = clone.GetComponent<Probe>();
    Transform* leafT = clone.transform().Find("Leaf");
    ASSERT_NE(leafT, nullptr);
    Probe* leaf = leafT->gameObject().GetComponent<Probe>();
    // References within the tree must lead to the clone's own leaf and root, not back to the
    // template's.
    EXPECT_EQ(root->other.Get(), &leafT->gameObject());
    EXPECT_EQ(leaf->otherProbe.Get(), root);
    EXPECT_EQ(root->otherProbe.Get(), outside.GetComponent<Probe>());
    EXPECT_EQ(root->numbers, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(clone.name, "Tree(Clone)");
    EXPECT_EQ(leafT->gameObject().name, "Leaf");
    EXPECT_TRUE(leafT->gameObject().activeInHierarchy());

    // The source here is a live clone rather than a template. The suffix is appended to whatever
    // name the source has, so it builds up.
    SceneObject& second = Instantiate(clone);
    EXPECT_EQ(second.name, "Tree(Clone)(Clone)");
    EXPECT_EQ(second.GetComponent<Probe>()->other.Get(), &second.transform().Find("Leaf")->gameObject());
}

TEST_F(Scenes, SwitchedOffOriginalGivesSwitchedOffCloneUnderParent) {
    SceneObject& pool = SceneObject::Create("Pool");
    SceneObject& original = SceneObject::Create("Enemy");
    original.AddComponent<Probe>().label = "e";
    original.SetActive(false);
    // Building the original and switching it off has already written entries; clearing them leaves
    // just what the cloning causes.
    Probe::Journal().clear();
    SceneObject& clone = Instantiate(original, &pool.transform());
    EXPECT_FALSE(clone.activeSelf());
    EXPECT_EQ(clone.transform().Parent(), &pool.transform());
    EXPECT_TRUE(Probe::Journal().empty());
    // Waking was put off while the clone was inactive, so the first activation runs Awake and then
    // OnEnable.
    clone.SetActive(true);
    EXPECT_EQ(Probe::Journal(), (std::vector<std::string>{"e.Awake", "e.OnEnable"}));
}

TEST_F(Scenes, BadDataFailsCleanlyNamingFileObjectAndField) {
    struct Case {
        const char* file;
        const char* mentions;
    } cases[] = {
        {"bad/unknown_type.json", "unknown component type 'NoSuchThing'"},
        {"bad/wrong_type.json", "object 7, field 'Probe.number': expected an integer"},
        {"bad/dangling.json", "dangling reference to object 99"},
        {"bad/unknown_field.json", "field 'Probe.nmber': unknown field"},
        {"bad/truncated.json", "not valid JSON"},
        {"bad/missing_template.json", "nope.json: file not found"},
        {"bad/no_such_file.json", "file not found"},
    };
    ASSERT_TRUE(engine.LoadSceneNow(Fixture("two_objects.json"), LoadSceneMode::Single));
    for (auto& c : cases) {
        // Cleared for each case so that the count of exactly one error belongs to this file alone.
        log.Clear();
        EXPECT_FALSE(engine.LoadSceneNow(Fixture(c.file), LoadSceneMode::Single)) << c.file;
        ASSERT_EQ(log.Count(LogLevel::Error), 1) << c.file;
        EXPECT_TRUE(log.Contains(c.mentions)) << c.file << ": " << log.Lines()[0].text;
        EXPECT_TRUE(log.Contains(c.file)) << c.file << ": " << log.Lines()[0].text;
        EXPECT_EQ(SceneManager::GetActiveScene()->name, "TwoObjects") << "a broken scene keeps the current one";
    }
    EXPECT_NE(SceneObject::Find("A"), nullptr);
}

TEST_F(Scenes, SceneEventCallsBoundMethodWithItsArgument) {
    SceneObject& target = SceneObject::Create("Target");
    auto& p = target.AddComponent<Probe>();
    SceneEvent e;
    e.bindings.push_back({Ref<SceneObject>(&target), "Probe.Add", EventArg(5)});
    // An empty argument in a binding takes the one given to Invoke, while a filled one keeps its
    // own: 5 from the first binding plus 2 from this one gives 7.
    e.bindings.push_back({Ref<SceneObject>(&target), "Probe.Add", EventArg()});
    e.Invoke(EventArg(2));
    EXPECT_EQ(p.number, 7);
    e.bindings.push_back({Ref<SceneObject>(&target), "Probe.Missing", EventArg()});
    e.Invoke(EventArg(0));
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

}  // namespace
