/*
 * Checks recorded input from its text form to its effect on devices, actions and interface
 * objects. The parsing tests feed JSON lines to Parse or paths to Load and compare the events or
 * the error text. Two tests then name a file in the run options and build an engine, which loads
 * it during construction; one of them steps frames until the events have taken effect. The last
 * two skip the clock and hand single events to PlayEvent. The run options outlive a test, so they
 * are cleared after use.
 */
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/runtime/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/RunOptions.h"
#include "engine/core/Time.h"
#include "engine/input/Gamepad.h"
#include "engine/input/InputActionAsset.h"
#include "engine/input/InputError.h"
#include "engine/input/InputReplay.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Keyboard.h"
#include "engine/input/Mouse.h"
#include "engine/input/Touchscreen.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

using namespace engine;

namespace {

std::string Fixture(const std::string& name) { return std::string(QUORVEL_FIXTURE_DIR) + "/input/" + name; }

TEST(InputReplay, ReadsEveryKindOfEventInTimeOrder) {
    InputReplay r = InputReplay::Parse(
        "{\"t\":2.5,\"key\":\"d\",\"down\":false}\n"
        "{\"t\":0.5,\"key\":\"d\",\"down\":true}\n"
        "\n"
        "{\"t\":3.0,\"stick\":[0.6,-0.8]}\n"
        "{\"t\":4.0,\"click\":{\"object\":\"StartButton\"}}\n"
        "{\"t\":4.5,\"click\":{\"x\":640,\"y\":360}}\n"
        "{\"t\":5.0,\"pointer\":{\"object\":\"MenuButton2\"}}\n"
        "{\"t\":6.0,\"touch\":{\"x\":200,\"y\":600,\"phase\":\"began\",\"id\":2}}\n",
        "inline.jsonl");
    const auto& e = r.events();
    ASSERT_EQ(e.size(), 7u);
    EXPECT_EQ(e[0].key, "d");
    EXPECT_TRUE(e[0].down);
    EXPECT_EQ(e[0].line, 2);
    EXPECT_FALSE(e[1].down);
    EXPECT_EQ(e[2].kind, InputReplay::Kind::Stick);
    EXPECT_FLOAT_EQ(e[2].value.y, -0.8f);
    EXPECT_EQ(e[3].kind, InputReplay::Kind::Click);
    EXPECT_EQ(e[3].object, "StartButton");
    // A click given by coordinates has no object name and keeps its point in value, the field that
    // also holds the stick.
    EXPECT_EQ(e[4].object, "");
    EXPECT_FLOAT_EQ(e[4].value.x, 640);
    EXPECT_EQ(e[5].kind, InputReplay::Kind::Pointer);
    EXPECT_EQ(e[6].kind, InputReplay::Kind::Touch);
    EXPECT_EQ(e[6].phase, TouchPhase::Began);
    EXPECT_EQ(e[6].finger, 2);

    // TakeDue hands out events up to and including the given time, each once: none at 0.4, the two
    // key events at 2.5, and none when 2.5 is asked again. Five events are still waiting, so the
    // replay is not finished.
    EXPECT_EQ(r.TakeDue(0.4).size(), 0u);
    EXPECT_EQ(r.TakeDue(2.5).size(), 2u);
    EXPECT_EQ(r.TakeDue(2.5).size(), 0u);
    EXPECT_FALSE(r.finished());
}

// One faulty line and the part of the error that follows the file and line.
struct BadLine {
    std::string text;
    std::string message;
};
class BrokenReplay : public ::testing::TestWithParam<BadLine> {};

TEST_P(BrokenReplay, NamesTheFileAndLine) {
    try {
        // A valid line comes first, so the count in the message has to reach 2.
        InputReplay::Parse("{\"t\":0.1,\"key\":\"w\",\"down\":true}\n" + GetParam().text + "\n", "moves.jsonl");
        FAIL() << GetParam().text << " was accepted";
    } catch (const InputError& e) {
        EXPECT_EQ(std::string(e.what()), "Input file 'moves.jsonl' line 2: " + GetParam().message);
    }
}

// Messages are compared whole, so rewording one in the parser breaks its row. An overlong value is
// cut to its first 64 bytes, followed by its full length: the key of 100000 letters shows 64 of
// them and then "(100000 bytes)".
INSTANTIATE_TEST_SUITE_P(
    Table, BrokenReplay,
    ::testing::Values(
        BadLine{"{\"t\":0.2,\"key\":\"jump\",\"down\":true}", "unknown key \"jump\""},
        BadLine{"{\"t\":0.2,\"key\":\"w\"}", "a key event needs \"down\": true or false"},
        BadLine{"{\"key\":\"w\",\"down\":true}", "\"t\" (seconds) is missing"},
        BadLine{"{\"t\":-1,\"key\":\"w\",\"down\":true}", "\"t\" must not be negative"},
        BadLine{"{\"t\":\"soon\",\"key\":\"w\",\"down\":true}", "\"t\" must be a number"},
        BadLine{"{\"t\":1,\"stick\":[1]}", "\"stick\" must be [x, y]"},
        BadLine{"{\"t\":1,\"click\":{}}", "\"click\" needs \"object\" or \"x\" and \"y\""},
        BadLine{"{\"t\":1,\"pointer\":\"MenuButton\"}", "\"pointer\" must be {\"object\": name} or {\"x\": .., \"y\": ..}"},
        BadLine{"{\"t\":1,\"touch\":{\"x\":1,\"y\":2,\"phase\":\"lifted\"}}",
                "unknown touch phase \"lifted\" (began, moved, stationary, ended, canceled)"},
        BadLine{"{\"t\":1,\"key\":\"w\",\"down\":true,\"stick\":[0,1]}",
                "each line needs exactly one of \"key\", \"stick\", \"click\", \"pointer\", \"touch\""},
        BadLine{"[1, 2]", "each line must be a JSON object"},
        BadLine{"{\"t\":1e999,\"key\":\"w\",\"down\":true}",
                "not valid JSON: [json.exception.out_of_range.406] number overflow parsing '1e999'"},
        // Huge bad values are quoted by a short prefix only.
        BadLine{"{\"t\":1,\"key\":\"" + std::string(100000, 'k') + "\",\"down\":true}",
                "unknown key \"" + std::string(64, 'k') + "… (100000 bytes)\""},
        BadLine{"{\"t\":1,\"touch\":{\"x\":1,\"y\":2,\"phase\":\"" + std::string(5000, 'p') + "\"}}",
                "unknown touch phase \"" + std::string(64, 'p') +
                    "… (5000 bytes)\" (began, moved, stationary, ended, canceled)"}));

TEST(InputReplay, BadJsonNamesTheLine) {
    try {
        InputReplay::Parse("{\"t\":0.1,\"key\":\"w\",\"down\":true}\n\n{\"t\":0.2,", "moves.jsonl");
        FAIL();
    } catch (const InputError& e) {
        EXPECT_EQ(std::string(e.what()).rfind("Input file 'moves.jsonl' line 3: not valid JSON: ", 0), 0u) << e.what();
    }
    EXPECT_THROW(InputReplay::Load(Fixture("no_such_replay.jsonl")), InputError);
}

TEST(InputReplay, HugeBrokenJsonIsQuotedShortAndAFolderIsNoInputFile) {
    try {
        // The unclosed string stays under the line limit, so it gets as far as the JSON parser,
        // whose message must not carry all 4000 letters.
        InputReplay::Parse("{\"t\":0.1,\"key\":\"" + std::string(4000, 'x'), "moves.jsonl");
        FAIL();
    } catch (const InputError& e) {
        EXPECT_EQ(std::string(e.what()).rfind("Input file 'moves.jsonl' line 1: not valid JSON: ", 0), 0u) << e.what();
        EXPECT_LT(std::string(e.what()).size(), 400u);
    }
    // Past the longest line the length alone is told.
    try {
        // 1 << 20 is 1048576 letters, four times the limit of 262144 bytes, so length is the
        // reason given and not the broken JSON.
        InputReplay::Parse("{\"t\":0.1,\"key\":\"" + std::string(1 << 20, 'x'), "moves.jsonl");
        FAIL();
    } catch (const InputError& e) {
        EXPECT_EQ(std::string(e.what()), "Input file 'moves.jsonl' line 1: longer than 262144 bytes");
    }
    try {
        InputReplay::Load(QUORVEL_FIXTURE_DIR);
        FAIL() << "a folder was read as an input file";
    } catch (const InputError& e) {
        EXPECT_EQ(std::string(e.what()), "Input file '" + std::string(QUORVEL_FIXTURE_DIR) + "' is a folder, not a file");
    }
}

/// Sets the run's input file for one engine.
struct RunInput {
    explicit RunInput(const std::string& file) { RunOptions::Get().inputFile = file; }
    // Without this, engines built by later tests in the same process would load the file too.
    ~RunInput() { RunOptions::Get().inputFile.clear(); }
};

TEST(InputReplay, PlaysTheRunsInputFileAtItsTimes) {
    Log::SetEcho(false);
    // Must stand before the engine, which has its replay as soon as it is constructed.
    RunInput run(Fixture("replay.jsonl"));
    Engine engine;
    InputSystem* input = InputSystem::Current();
    ASSERT_NE(input->replay(), nullptr);
    auto asset = InputActionAsset::FromFile(Fixture("test_controls.json"));
    InputAction* move = asset->FindAction("Player/Move", true);
    InputAction* fire = asset->FindAction("Player/Fire", true);
    asset->FindActionMap("Player", true)->Enable();
    int fired = 0;
    fire->performed.Add([&](const CallbackContext&) { ++fired; });

    // Steps frames of a hundredth of a second up to an absolute time, so each call goes on from
    // where the last one stopped. Falling short by no more than 1e-9 counts as having arrived.
    auto runUntil = [&](double t) {
        while (Time::unscaledTime() < t - 1e-9) engine.Frame(1.0f / 100);
    };
    runUntil(0.05);
    EXPECT_EQ(move->ReadValue<Vec2>(), Vec2(0, 0));
    runUntil(0.2);
    EXPECT_EQ(move->ReadValue<Vec2>(), Vec2(1, 0));
    runUntil(0.35);
    EXPECT_EQ(move->ReadValue<Vec2>(), Vec2(0, 0));
    runUntil(0.45);
    Vec2 stick = move->ReadValue<Vec2>();
    EXPECT_NEAR(stick.x, 0.6f, 1e-4f);
    EXPECT_NEAR(stick.y, -0.8f, 1e-4f);
    // The stick event reaches Move through a gamepad that is marked as virtual.
    ASSERT_NE(input->gamepad(), nullptr);
    EXPECT_TRUE(input->gamepad()->isVirtual);

    runUntil(0.55);
    EXPECT_EQ(input->mouse().position(), Vec2(640, 360));
    EXPECT_EQ(fired, 1);  // the click pressed and released the left button
    EXPECT_FALSE(input->mouse().IsButtonDown("leftButton"));

    runUntil(0.62);
    ASSERT_NE(input->touchscreen(), nullptr);
    EXPECT_TRUE(input->touchscreen()->isPressed());
    EXPECT_EQ(input->touchscreen()->position(), Vec2(200, 600));
    runUntil(0.67);
    EXPECT_EQ(input->touchscreen()->position(), Vec2(260, 600));
    runUntil(0.72);
    EXPECT_FALSE(input->touchscreen()->isPressed());
    EXPECT_TRUE(input->replay()->finished());
}

TEST(InputReplay, ABrokenInputFileIsReportedAndEndsTheRun) {
    Log::SetEcho(false);
    // Capturing has to begin before the engine is built, because the load error is logged during
    // construction.
    LogCapture log;
    RunInput run(Fixture("broken_replay.jsonl"));
    Engine engine;
    InputSystem* input = InputSystem::Current();
    // The load error does not escape the constructor: the engine stays usable, holds no replay and
    // is already quitting.
    EXPECT_TRUE(input->replayFailed());
    EXPECT_EQ(input->replay(), nullptr);
    EXPECT_TRUE(log.Contains("Input file '" + Fixture("broken_replay.jsonl") + "' line 2: unknown key \"jump\""));
    EXPECT_TRUE(Application::IsQuitting());
}

TEST(InputReplay, AClickOnAMissingObjectIsReportedWithItsLine) {
    Log::SetEcho(false);
    LogCapture log;
    Engine engine;
    InputSystem* input = InputSystem::Current();
    InputReplay r = InputReplay::Parse("{\"t\":0,\"click\":{\"object\":\"NoSuchButton\"}}\n", "clicks.jsonl");
    // The file name is passed beside the event, so that the message can join it to the event's
    // line.
    input->PlayEvent(r.events()[0], r.file());
    EXPECT_TRUE(log.Contains("Input file 'clicks.jsonl' line 1: no active interface object 'NoSuchButton'"));
}

TEST(InputReplay, ClicksAndPointsAtNamedInterfaceObjects) {
    Log::SetEcho(false);
    Engine engine;
    InputSystem* input = InputSystem::Current();
    SceneObject& c = SceneObject::Create("Canvas");
    auto& canvas = c.AddComponent<Canvas>();
    // With the reference resolution equal to the screen, one canvas unit is one pixel, which the
    // last check relies on.
    canvas.referenceResolution = input->ScreenSize();
    canvas.matchWidthOrHeight = 0;
    SceneObject& b = SceneObject::Create("StartButton", &c.transform());
    auto& rect = b.AddComponent<RectTransform>();
    rect.sizeDelta = {200, 80};
    rect.SetAnchoredPosition({100, -50});
    b.AddComponent<Image>();
    int clicks = 0;
    b.AddComponent<Button>().onClick.AddListener([&] { ++clicks; });
    engine.Frame(1.0f / 60);

    InputReplay r = InputReplay::Parse(
        "{\"t\":0,\"pointer\":{\"object\":\"StartButton\"}}\n"
        "{\"t\":0,\"click\":{\"object\":\"StartButton\"}}\n",
        "clicks.jsonl");
    Vec2 centre = EventSystem::ScreenRectOf(rect).Center();
    input->PlayEvent(r.events()[0], r.file());
    EXPECT_EQ(input->mouse().position(), centre);
    // Hover is up to date when PlayEvent returns, with no frame in between. Pointing alone does
    // not click; the count rises within the second call.
    EXPECT_EQ(EventSystem::Current()->Hovered(), &b);
    EXPECT_EQ(clicks, 0);
    input->PlayEvent(r.events()[1], r.file());
    EXPECT_EQ(clicks, 1);
    // The anchored position counts from the screen's middle, with y in the same direction as
    // screen points: on a 1280 by 720 screen the centre would be (740, 310).
    EXPECT_EQ(centre, input->ScreenSize() / 2 + Vec2(100, -50));
}

}  // namespace
