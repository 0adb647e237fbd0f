/*
 * Sends pointer events at fixed screen points of a loaded scene and checks which object reacts and
 * in what order. Scene bindings call methods of a recorder component, which appends to one shared
 * list; listeners added in code append to the same list, so a single comparison shows both what
 * ran and its order. The list outlives each test and has to be cleared before the next one.
 */
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/render/DrawTestSupport.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"

using namespace engine;
using namespace drawtest;

// Test components: a pointer-enter counter and a call recorder that scene bindings target.
class EnterProbe : public Component {
public:
    int enters = 0;
    void OnPointerEnter(const PointerEvent&) override { ++enters; }
};
QUORVEL_COMPONENT(EnterProbe);

class Recorder : public Component {
public:
    // A static list lets tests read the calls without knowing which object holds the recorder.
    static std::vector<std::string>& Calls() {
        static std::vector<std::string> calls;
        return calls;
    }
    void Hit(std::string what) { Calls().push_back("hit " + what); }
    void Number(int i) { Calls().push_back("number " + std::to_string(i)); }
    void Flag(bool on) { Calls().push_back(on ? "flag on" : "flag off"); }
    // Registers the methods under the names by which scene data can bind to them; renaming one
    // here breaks the bindings that use it.
    static void Describe(Fields<Recorder>& f) {
        f.Method("Hit", &Recorder::Hit).Method("Number", &Recorder::Number).Method("Flag", &Recorder::Flag);
    }
};
QUORVEL_COMPONENT(Recorder);

namespace {

class Pointer : public DrawTest {
protected:
    void SetUp() override {
        DrawTest::SetUp();
        // Calls left by an earlier test in the same process would otherwise show up in this one's
        // comparisons.
        Recorder::Calls().clear();
        ASSERT_TRUE(engine.LoadSceneNow(Fixture("ui/pointer.json"), LoadSceneMode::Single));
        events = EventSystem::Current();
        ASSERT_NE(events, nullptr);
    }
    // Returns a reference, so the named object must exist in the scene and carry a T.
    template <class T>
    T& Get(const std::string& object) {
        SceneObject* o = SceneObject::Find(object);
        EXPECT_NE(o, nullptr) << object;
        return *o->GetComponent<T>();
    }
    std::vector<std::string>& Calls() { return Recorder::Calls(); }
    EventSystem* events = nullptr;
};

// Entering counts when the topmost target changes, not on every move. Front goes 1, 2, 3 as the
// pointer arrives, returns from Back, and returns from empty space; Back stays at 1 although it
// also lies under the points over Front.
TEST_F(Pointer, EnterFiresOnceOnTheTopmostOfTwoOverlappingTargets) {
    auto& back = Get<EnterProbe>("Back");
    auto& front = Get<EnterProbe>("Front");
    events->PointerMove({130, 50});
    events->PointerMove({131, 52});
    events->PointerMove({128, 49});
    EXPECT_EQ(front.enters, 1);
    EXPECT_EQ(back.enters, 0);
    EXPECT_EQ(events->Hovered(), SceneObject::Find("Front"));
    // Onto the part of the back target that nothing covers, then back over the front one.
    events->PointerMove({60, 50});
    EXPECT_EQ(back.enters, 1);
    events->PointerMove({130, 50});
    EXPECT_EQ(front.enters, 2);
    // Off every target and back.
    events->PointerMove({5, 5});
    EXPECT_EQ(events->Hovered(), nullptr);
    events->PointerMove({130, 50});
    EXPECT_EQ(front.enters, 3);
    EXPECT_EQ(back.enters, 1);
}

// Both kinds of listener write to the same list, so "hit front" before "code" proves the order.
// The second click lands on Back, where the code listener was not added.
TEST_F(Pointer, ClickRunsTheSceneBindingThenTheCodeListener) {
    auto& button = Get<Button>("Front");
    button.onClick.AddListener([&] { Calls().push_back("code"); });
    EXPECT_TRUE(events->Click({130, 50}));
    EXPECT_EQ(Calls(), (std::vector<std::string>{"hit front", "code"}));
    Calls().clear();
    EXPECT_TRUE(events->Click({60, 50}));
    EXPECT_EQ(Calls(), (std::vector<std::string>{"hit back"}));
}

TEST_F(Pointer, RemovingCodeListenersKeepsTheSceneBinding) {
    auto& button = Get<Button>("Front");
    button.onClick.AddListener([&] { Calls().push_back("code 1"); });
    button.onClick.AddListener([&] { Calls().push_back("code 2"); });
    button.onClick.RemoveAllListeners();
    EXPECT_TRUE(events->ClickObject("Front"));
    EXPECT_EQ(Calls(), (std::vector<std::string>{"hit front"}));
}

// Pressing on Front and releasing on Back clicks neither. The second press moves by 5 pixels each
// way but stays on Front, and gives exactly one call, so the abandoned press left nothing behind.
TEST_F(Pointer, ClickNeedsPressAndReleaseOnTheSameButton) {
    events->PointerDown({130, 50});
    events->PointerUp({60, 50});
    EXPECT_TRUE(Calls().empty());
    events->PointerDown({130, 50});
    events->PointerUp({135, 55});
    EXPECT_EQ(Calls(), (std::vector<std::string>{"hit front"}));
}

// The two states differ in what happens to Back underneath: a non-interactable button swallows the
// click, while an inactive one is passed over and Back is hit.
TEST_F(Pointer, InactiveOrNonInteractableButtonsDoNotClick) {
    auto& front = Get<Button>("Front");
    front.interactable = false;
    EXPECT_TRUE(events->Click({130, 50})) << "the front button still takes the click";
    EXPECT_TRUE(Calls().empty());
    // Restored first, so that the second half tests the inactive state alone.
    front.interactable = true;
    SceneObject::Find("Front")->SetActive(false);
    events->Click({130, 50});
    EXPECT_EQ(Calls(), (std::vector<std::string>{"hit back"})) << "a hidden button lets the click through";
}

TEST_F(Pointer, ClickingAnUnknownObjectIsAnError) {
    EXPECT_FALSE(events->ClickObject("Nowhere"));
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("Nowhere"));
}

// An exception from one listener must not end the dispatch: the listener added after it still
// runs, and the message reaches the log.
TEST_F(Pointer, ListenerFaultIsLoggedAndTheOthersStillRun) {
    auto& button = Get<Button>("Front");
    button.onClick.AddListener([] { throw std::runtime_error("listener broke"); });
    button.onClick.AddListener([&] { Calls().push_back("after"); });
    events->Click({130, 50});
    EXPECT_EQ(Calls(), (std::vector<std::string>{"hit front", "after"}));
    EXPECT_TRUE(log.Contains("listener broke"));
}

// The scene binds Number with a fixed argument and Flag with the toggle's new value. The toggle
// starts on, so the click gives "number 0" and "flag off", and switching it back gives "number 0"
// again but "flag on".
TEST_F(Pointer, ToggleSendsItsFixedArgumentOrTheNewValue) {
    auto& toggle = Get<Toggle>("MusicToggle");
    std::vector<bool> seen;
    toggle.onValueChanged.AddListener([&](bool on) { seen.push_back(on); });
    EXPECT_TRUE(events->ClickObject("MusicToggle"));
    EXPECT_FALSE(toggle.isOn);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"number 0", "flag off"}));
    EXPECT_EQ(seen, (std::vector<bool>{false}));
    Draw();
    EXPECT_FALSE(Get<Image>("Check").enabled()) << "the check mark hides while off";
    Calls().clear();
    toggle.SetIsOn(true);
    // The value is already true, so this second call must add nothing to the list.
    toggle.SetIsOn(true);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"number 0", "flag on"})) << "only a change notifies";
    toggle.SetIsOnWithoutNotify(false);
    // Still the two entries from the change above, so the silent setter called no binding.
    EXPECT_EQ(Calls().size(), 2u);
}

}  // namespace
