// Hostile scene data and scene loads that fail after start-up: deep nesting is refused before any
// recursive walk, include cycles are named, and a failed load brings the player back to a running
// scene with a notice on screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "CaseFolder.h"
#include "Probe.h"
#include "engine/runtime/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Notice.h"
#include "engine/runtime/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/data/JsonNesting.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

std::string Fixture(const std::string& name) { return std::string(QUORVEL_FIXTURE_DIR) + "/core/" + name; }

std::string Repeat(const std::string& s, int n) {
    std::string out;
    // n must not be negative: the cast would turn it into a huge size.
    out.reserve(s.size() * static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

// An object whose "id" is `n` nested arrays around 1.
std::string DeepId(int n) {
    return "{\"name\": \"Deep\", \"objects\": [{\"id\": " + Repeat("[", n) + "1" + Repeat("]", n) + "}]}";
}
// A reference whose id is `n` nested arrays.
std::string DeepRef(int n) {
    return "{\"name\": \"Deep\", \"objects\": [{\"id\": 1, \"components\": [{\"type\": \"Probe\", \"other\": {\"ref\": " +
           Repeat("[", n) + "1" + Repeat("]", n) + "}}]}]}";
}
// Objects nested `n` deep through "children", the innermost named "Bottom".
std::string DeepChildren(int n) {
    // Each level opens two brackets, an object and its "children" array, so n levels add 2n to the
    // nesting.
    return "{\"name\": \"Deep\", \"objects\": [" + Repeat("{\"children\": [", n) + "{\"name\": \"Bottom\"}" +
           Repeat("]}", n) + "]}";
}

class SceneLoadFaults : public ::testing::Test, protected CaseFolder {
protected:
    SceneLoadFaults() : CaseFolder("scene_faults") {}
    void SetUp() override {
        Log::SetEcho(false);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(1.0f / 60);
    }
    // Members are destroyed before base classes, so the engine and the capture are gone by the
    // time CaseFolder's destructor runs.
    Engine engine;
    LogCapture log;
};

TEST_F(SceneLoadFaults, DeepNestingIsRefusedNamingTheFileAndThePlace) {
    // The place is that of the 257th open bracket. DeepId has 36 characters and 3 brackets before
    // its arrays, so the 254th array passes the limit at column 36 + 254 = 290. DeepChildren has
    // 29 characters and 2 brackets first, then 14 characters a level: 127 levels reach 256, and
    // the next brace stands at 29 + 127 * 14 + 1 = 1808.
    struct Case {
        const char* name;
        std::string text;
        const char* where;  // the line and column where the limit is passed
    } cases[] = {
        {"id_50000_arrays", DeepId(50000), "line 1, column 290"},
        {"ref_50000_arrays", DeepRef(50000), "line 1, column 340"},
        {"children_20000_deep", DeepChildren(20000), "line 1, column 1808"},
        {"children_on_lines", "{\"objects\": [\n" + Repeat("{\"children\": [\n", 20000) + "]}", "line 129, column 1"},
    };
    for (const auto& c : cases) {
        // The capture lasts for the whole test, so it is emptied to count the errors of this case
        // alone.
        log.Clear();
        std::string file = Write(std::string(c.name) + ".json", c.text);
        EXPECT_FALSE(engine.LoadSceneNow(file, LoadSceneMode::Single)) << c.name;
        ASSERT_EQ(log.Count(LogLevel::Error), 1) << c.name;
        const std::string& line = log.Lines()[0].text;
        EXPECT_NE(line.find(file), std::string::npos) << line;
        EXPECT_NE(line.find("nested deeper than 256 levels at " + std::string(c.where)), std::string::npos) << line;
        EXPECT_LT(line.size(), 400u) << "the error quotes none of the nesting";
    }
}

TEST_F(SceneLoadFaults, NestingUpToTheLimitStillLoads) {
    // 126 levels of children: 252 brackets, the scene's own two and the innermost object's one.
    ASSERT_TRUE(engine.LoadSceneNow(Write("deep_ok.json", DeepChildren(126)), LoadSceneMode::Single));
    SceneObject* bottom = SceneObject::Find("Bottom");
    ASSERT_NE(bottom, nullptr);
    int depth = 0;
    // Counts the ancestors of the innermost object, one for each level of children, which shows
    // that no level was lost in loading.
    for (Transform* t = bottom->transform().Parent(); t; t = t->Parent()) ++depth;
    EXPECT_EQ(depth, 126);
    // One level more gives 254 + 2 + 1 = 257 brackets, one past the limit of 256.
    EXPECT_FALSE(engine.LoadSceneNow(Write("deep_over.json", DeepChildren(127)), LoadSceneMode::Single));
}

TEST_F(SceneLoadFaults, NestingCountsNoBracketInsideAString) {
    // The 2000 brackets and the one after the escaped quote are all inside the string, so only the
    // outer brace counts.
    EXPECT_FALSE(JsonNesting::TooDeep("{\"a\": \"" + Repeat("[{", 1000) + "\\\"[\"}"));
    // With a limit of 2 the third bracket is the one reported; the "]" in the string closes
    // nothing.
    EXPECT_EQ(JsonNesting::TooDeep("[[[\"]\"]]]", 2), "line 1, column 3");
}

TEST_F(SceneLoadFaults, IncludeCycleIsRefusedNamingTheCycle) {
    // The paths are worked out before any file is written, because a.json and b.json must each
    // name the other.
    std::string a = (dir / "a.json").string(), b = (dir / "b.json").string(), self = (dir / "self.json").string();
    Write("a.json", "{\"name\": \"A\", \"include\": [\"" + b + "\"], \"objects\": []}");
    Write("b.json", "{\"include\": [\"" + a + "\"], \"objects\": []}");
    Write("self.json", "{\"name\": \"Self\", \"include\": [\"" + self + "\"], \"objects\": []}");
    struct Case {
        std::string file;
        // The chain begins and ends with the same file: loading a gives a -> b -> a, and a file
        // that includes itself gives self -> self.
        std::string cycle;
    } cases[] = {{a, a + " -> " + b + " -> " + a}, {self, self + " -> " + self}};
    for (const auto& c : cases) {
        log.Clear();
        EXPECT_FALSE(engine.LoadSceneNow(c.file, LoadSceneMode::Single)) << c.file;
        ASSERT_EQ(log.Count(LogLevel::Error), 1);
        EXPECT_TRUE(log.Contains("includes form a cycle: " + c.cycle)) << log.Lines()[0].text;
    }
}

// After start-up, a single load that fails shows a notice naming the file and starts the scene the
// player came from afresh, with time running; a held load released into the same failure does too.
TEST_F(SceneLoadFaults, FailedLoadAfterStartUpShowsANoticeAndRestartsTheSceneWithTimeRunning) {
    // The text stops after a comma, so it fails as JSON before any object could be made from it.
    std::string broken = Write("broken.json", "{\"name\": \"Broken\", \"objects\": [{\"id\": 1,");
    for (bool held : {false, true}) {
        log.Clear();
        ASSERT_TRUE(engine.LoadSceneNow(Fixture("two_objects.json"), LoadSceneMode::Single));
        SceneObject* a = SceneObject::Find("A");
        a->SetActive(false);  // the scene as a transition leaves it
        Time::SetTimeScale(0);
        // The count grows over the engine's life and this loop fails two loads, so each pass
        // compares with the value before it.
        int failedBefore = engine.FailedLoadCount();
        if (held) {
            auto op = SceneManager::LoadSceneAsync(broken);
            op->allowSceneActivation = false;
            // Waits for the parse to finish, so that the frames below test the hold itself and not
            // the speed of the parse.
            op->parsed.wait();
            Frames(2);
            // The release only permits activation; the failure is dealt with in the frame that
            // follows.
            op->allowSceneActivation = true;
            Frames(1);
            EXPECT_TRUE(op->isDone && op->failed);
        } else {
            // No frame is run in this branch: the failure, the notice and the restart must all be
            // complete when the call returns.
            SceneManager::LoadScene(broken);
        }
        EXPECT_EQ(engine.FailedLoadCount(), failedBefore + 1);
        EXPECT_EQ(log.Count(LogLevel::Error), 1) << (held ? "held" : "now");
        EXPECT_NE(Notice::Current().find(broken), std::string::npos) << Notice::Current();
        EXPECT_EQ(Time::timeScale(), 1.0f);
        ASSERT_EQ(SceneManager::GetActiveScene()->name, "TwoObjects");
        // Looked up again by name, since the earlier pointer belongs to the scene that the restart
        // replaced.
        SceneObject* fresh = SceneObject::Find("A");
        ASSERT_NE(fresh, nullptr) << "the scene was started afresh";
        EXPECT_TRUE(fresh->activeInHierarchy());
    }
}

TEST_F(SceneLoadFaults, TheBuildsFirstSceneIsKeptAsItIsWhenALoadFromItFails) {
    // Makes the current scene the first of the build, the one case where a failed single load must
    // not restart it.
    SceneManager::SetBuildScenes({Fixture("two_objects.json")});
    ASSERT_TRUE(engine.LoadSceneNow(Fixture("two_objects.json"), LoadSceneMode::Single));
    SceneObject* a = SceneObject::Find("A");
    a->SetActive(false);
    EXPECT_FALSE(engine.LoadSceneNow(Write("broken.json", "{"), LoadSceneMode::Single));
    // Emptied again so that the list set here cannot reach the tests that follow.
    SceneManager::SetBuildScenes({});
    EXPECT_EQ(SceneObject::Find("B")->scene(), SceneManager::GetActiveScene());
    EXPECT_FALSE(a->activeSelf()) << "the boot scene was not started again";
    // 1200 frames are 20 s of game time, after which the notice must still show.
    Frames(20 * 60);
    EXPECT_FALSE(Notice::Current().empty()) << "the player waits on the boot scene: the notice stays";
}

TEST_F(SceneLoadFaults, TheFirstSceneFailingShowsNoNotice) {
    EXPECT_FALSE(engine.LoadSceneNow(Write("broken.json", "{"), LoadSceneMode::Single));
    // The failure is counted even though, with no earlier scene to go back to, the player is shown
    // nothing.
    EXPECT_EQ(engine.FailedLoadCount(), 1);
    EXPECT_EQ(Notice::Current(), "");
}

TEST_F(SceneLoadFaults, NoticeStaysForItsSecondsOfUnscaledTime) {
    Time::SetTimeScale(0);
    Notice::Show("scenes/X.json: broken", 0.5);
    // 29 frames are about 0.483 s, just under the half second, and two more make 0.517 s. Time
    // scale is zero throughout, so a notice timed by scaled time would never end.
    Frames(29);
    EXPECT_EQ(Notice::Current(), "scenes/X.json: broken");
    Frames(2);
    EXPECT_EQ(Notice::Current(), "");
    // An overlong text must be cut: 5000 characters go in and fewer than 450 may be shown.
    Notice::Show(std::string(5000, 'x'));
    EXPECT_LT(Notice::Current().size(), 450u);
}

}  // namespace
