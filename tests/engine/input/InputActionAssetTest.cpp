/*
 * Reads input action assets from JSON and checks both the resulting object tree and the errors for
 * broken files. An asset holds maps, a map holds actions and a flat list of bindings, and each
 * binding names the action it feeds. Direct reading through FromFile or FromJson throws InputError
 * on bad data, whereas loading through Assets logs the error and hands back a placeholder. The
 * later tests build small JSON texts in code, each with one fault, and look for the place and the
 * problem in the message.
 */
#include <gtest/gtest.h>

#include "engine/runtime/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/Assets.h"
#include "engine/input/InputActionAsset.h"
#include "engine/input/InputError.h"

using namespace engine;

namespace {

std::string Fixture(const std::string& name) { return std::string(QUORVEL_FIXTURE_DIR) + "/input/" + name; }

class AssetReading : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        // Bad data throws here, so the tests of this fixture start with a fully read asset.
        asset = InputActionAsset::FromFile(Fixture("test_controls.json"));
    }
    Engine engine;
    // Declared after the engine and so destroyed before it.
    std::unique_ptr<InputActionAsset> asset;
};

TEST_F(AssetReading, ReadsMapsActionsBindingsAndSchemes) {
    EXPECT_EQ(asset->name, "TestControls");
    ASSERT_EQ(asset->actionMaps().size(), 2u);
    // With true as the second argument a missing name throws instead of giving null, so the result
    // can be used without a check.
    InputActionMap* player = asset->FindActionMap("Player", true);
    EXPECT_EQ(player->name(), "Player");
    EXPECT_EQ(player->id.size(), 36u);

    InputAction* move = player->FindAction("Move", true);
    EXPECT_EQ(move->type(), InputActionType::Value);
    EXPECT_EQ(move->expectedControlType, "Vector2");
    EXPECT_TRUE(move->initialStateCheck);
    InputAction* fire = player->FindAction("Fire", true);
    EXPECT_EQ(fire->type(), InputActionType::Button);
    EXPECT_FALSE(fire->initialStateCheck);
    EXPECT_EQ(asset->FindAction("UI/Point")->type(), InputActionType::PassThrough);

    std::vector<InputBinding> moves = move->bindings();
    ASSERT_EQ(moves.size(), 12u);
    EXPECT_EQ(moves[0].path, "<Gamepad>/leftStick");
    // The groups text is kept as written, leading semicolon included; GroupList is what gives the
    // names as a list.
    EXPECT_EQ(moves[0].groups, ";Gamepad");
    // A composite is stored flat: a head whose path names its kind rather than a control, followed
    // by its parts as separate bindings. Here the head is at 1 and its "up" part at 2, so their
    // order carries meaning.
    EXPECT_TRUE(moves[1].isComposite);
    EXPECT_EQ(moves[1].name, "WASD");
    EXPECT_EQ(moves[1].path, "Dpad");
    EXPECT_EQ(moves[1].groups, "");
    EXPECT_TRUE(moves[2].isPartOfComposite);
    EXPECT_EQ(moves[2].name, "up");
    EXPECT_EQ(moves[2].path, "<Keyboard>/w");
    EXPECT_EQ(moves[2].GroupList(), std::vector<std::string>{"Keyboard&Mouse"});
    EXPECT_EQ(moves[11].path, "<Joystick>/stick");

    ASSERT_EQ(asset->controlSchemes().size(), 5u);
    const InputControlScheme& km = asset->controlSchemes()[0];
    EXPECT_EQ(km.name, "Keyboard&Mouse");
    EXPECT_EQ(km.bindingGroup, "Keyboard&Mouse");
    ASSERT_EQ(km.devices.size(), 2u);
    EXPECT_EQ(km.devices[1].devicePath, "<Mouse>");
    EXPECT_FALSE(km.devices[1].isOptional);
    EXPECT_FALSE(km.devices[1].isOR);
}

TEST_F(AssetReading, LooksUpByNameIdAndSchemePosition) {
    InputAction* move = asset->FindAction("Player/Move");
    ASSERT_NE(move, nullptr);
    // A name without a map is searched for across the maps and must lead to the same object as the
    // full path.
    EXPECT_EQ(asset->FindAction("Move"), move);
    EXPECT_EQ(asset->FindAction(move->id), move);
    // An id is accepted with or without braces around it.
    EXPECT_EQ(asset->FindAction("{" + move->id + "}"), move);
    EXPECT_EQ(asset->FindActionMap(asset->FindActionMap("UI")->id), asset->FindActionMap("UI"));
    EXPECT_EQ(asset->FindAction("Jump"), nullptr);
    EXPECT_EQ(asset->FindActionMap("Vehicle"), nullptr);
    EXPECT_TRUE(asset->Contains(move));

    EXPECT_EQ(asset->FindControlSchemeIndex("Keyboard&Mouse"), 0);
    EXPECT_EQ(asset->FindControlSchemeIndex("Touch"), 2);
    EXPECT_EQ(asset->FindControlSchemeIndex("XR"), 4);
    EXPECT_EQ(asset->FindControlSchemeIndex("Wheel"), -1);
}

TEST_F(AssetReading, MissingNamesFailWithTheInputError) {
    try {
        asset->FindActionMap("Vehicle", true);
        // Reached only if nothing was thrown. FAIL records the failure and leaves the test, so a
        // lookup that quietly succeeds cannot pass.
        FAIL();
    } catch (const InputError& e) {
        EXPECT_STREQ(e.what(), "Input asset 'TestControls' has no action map 'Vehicle'");
    }
    try {
        asset->FindActionMap("Player")->FindAction("Jump", true);
        FAIL();
    } catch (const InputError& e) {
        EXPECT_STREQ(e.what(), "Input asset 'TestControls': map 'Player' has no action 'Jump'");
    }
    // Both the map UI and an action Move exist, but Move belongs to Player. A path that names a
    // map must not fall back to another one.
    EXPECT_THROW(asset->FindAction("UI/Move", true), InputError);
}

TEST_F(AssetReading, FindBindingGivesThePositionInItsActionsBindings) {
    InputAction* action = nullptr;
    // The position counts within the action's own list, heads included: Move has the left stick at
    // 0, the WASD head at 1 and w at 2, which puts s at 4.
    EXPECT_EQ(asset->FindBinding(InputBinding::MaskByPath("<Keyboard>/s"), &action), 4);
    EXPECT_EQ(action, asset->FindAction("Player/Move"));
    EXPECT_EQ(asset->FindBinding(InputBinding::MaskByGroup("Touch"), &action), 3);
    EXPECT_EQ(action, asset->FindAction("Player/Fire"));
    EXPECT_EQ(asset->FindBinding(InputBinding::MaskByPath("<Mouse>/position"), &action), 0);
    EXPECT_EQ(action, asset->FindAction("UI/Point"));
    // A miss also resets the output pointer to null, so the action found by the call before does
    // not linger.
    EXPECT_EQ(asset->FindBinding(InputBinding::MaskByGroup("Wheel"), &action), -1);
    EXPECT_EQ(action, nullptr);
}

TEST_F(AssetReading, BindingsListsEveryMapInOrder) {
    std::vector<InputBinding> all = asset->bindings();
    // Composite heads and parts count as bindings here too; Move alone supplies twelve of the
    // nineteen.
    ASSERT_EQ(all.size(), 19u);
    EXPECT_EQ(all.front().path, "<Gamepad>/leftStick");
    EXPECT_EQ(all.back().path, "<Touchscreen>/touch*/position");
}

TEST_F(AssetReading, LoadsThroughTheAssetStoreWithAPlaceholderWhenMissing) {
    // Created after SetUp has read its asset, so the counts below cover just the three loads
    // through the store.
    LogCapture log;
    Ref<InputActionAsset> loaded = Assets::Load<InputActionAsset>(Fixture("test_controls.json"));
    ASSERT_TRUE(loaded);
    EXPECT_FALSE(loaded->placeholder);
    EXPECT_NE(loaded->FindAction("Player/Move"), nullptr);

    Ref<InputActionAsset> missing = Assets::Load<InputActionAsset>(Fixture("no_such_controls.json"));
    // The reference is valid even for a missing file; the placeholder flag is what tells a caller
    // that the load failed.
    ASSERT_TRUE(missing);
    EXPECT_TRUE(missing->placeholder);
    EXPECT_TRUE(log.Contains("Input asset '" + Fixture("no_such_controls.json") + "' not found"));

    Ref<InputActionAsset> broken = Assets::Load<InputActionAsset>(Fixture("broken_missing_action.json"));
    ASSERT_TRUE(broken);
    EXPECT_TRUE(broken->placeholder);
    // One error each for the missing and the broken file, and none for the good one.
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
}

TEST(AssetErrors, BrokenFileNamesTheFileTheMapAndTheBinding) {
    std::string file = Fixture("broken_missing_action.json");
    try {
        InputActionAsset::FromFile(file);
        FAIL();
    } catch (const InputError& e) {
        EXPECT_STREQ(e.what(), ("Input asset '" + file +
                                "': map 'Player', bindings[12] (<Gamepad>/rightTrigger): names action 'Jump', "
                                "which the map does not have")
                                   .c_str());
    }
    try {
        InputActionAsset::FromFile(Fixture("none_here.json"));
        FAIL();
    } catch (const InputError& e) {
        // Only the tail of the message is compared, from the file name on, because the folder
        // before it depends on the build.
        EXPECT_NE(std::string(e.what()).find("none_here.json': the file cannot be read"), std::string::npos);
    }
}

// A valid two-action map; each case replaces the bindings (or the whole text) to break it.
std::string AssetWithBindings(const std::string& bindings, const std::string& extraActions = "") {
    // Both arguments are pasted in as raw JSON. The bindings fill an empty list, but extraActions
    // follows the Fire action directly and so has to begin with a comma.
    return R"({"name": "Broken", "maps": [{"name": "Player", "id": "", "actions": [
        {"name": "Move", "type": "Value", "id": "", "expectedControlType": "Vector2", "processors": "",
         "interactions": "", "initialStateCheck": true},
        {"name": "Fire", "type": "Button", "id": "", "expectedControlType": "Button", "processors": "",
         "interactions": "", "initialStateCheck": false})" +
           extraActions + R"(], "bindings": [)" + bindings + R"(]}], "controlSchemes": []})";
}

// Writes one binding as JSON, with head and part setting the two composite flags. The strings are
// not escaped, so a quote or backslash in an argument would make the text invalid.
std::string B(const std::string& name, const std::string& path, const std::string& action, bool head = false,
              bool part = false) {
    return R"({"name": ")" + name + R"(", "id": "", "path": ")" + path +
           R"(", "interactions": "", "processors": "", "groups": "", "action": ")" + action +
           R"(", "isComposite": )" + (head ? "true" : "false") + R"(, "isPartOfComposite": )" +
           (part ? "true" : "false") + "}";
}

// One faulty asset text with the piece of the error message it must produce. The label also
// becomes the name of the generated test.
struct BrokenCase {
    std::string label;
    std::string text;
    std::string message;
};

class BrokenAsset : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenAsset, FailsNamingThePlaceAndTheProblem) {
    const BrokenCase& c = GetParam();
    try {
        InputActionAsset::FromJson(c.text);
        FAIL() << c.label << " was accepted";
    } catch (const InputError& e) {
        // A substring is enough, so an entry in the table can leave out the start of the message
        // where another entry already covers it.
        EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.label << ": " << e.what();
    }
}

// Positions in the messages count from 0 through the map's whole binding list. In "part after a
// plain binding" the head is at 0, "up" at 1 and the plain stick at 2; the stick ends the
// composite, so "down" at 3 has no head and is refused. "bad JSON" reports "(unnamed)" because
// parsing fails before a name can be read. "flag not a boolean" spells out its binding by hand,
// since B can write only true or false.
INSTANTIATE_TEST_SUITE_P(
    Table, BrokenAsset,
    ::testing::Values(
        BrokenCase{"bad JSON", R"({"name": "Broken", "maps": [)", "Input asset '(unnamed)': not valid JSON: "},
        BrokenCase{"missing action", AssetWithBindings(B("", "<Keyboard>/space", "Jump")),
                   "Input asset 'Broken': map 'Player', bindings[0] (<Keyboard>/space): names action 'Jump', "
                   "which the map does not have"},
        BrokenCase{"no action", AssetWithBindings(B("", "<Keyboard>/space", "")),
                   "map 'Player', bindings[0] (<Keyboard>/space): the binding names no action"},
        BrokenCase{"part without head", AssetWithBindings(B("up", "<Keyboard>/w", "Move", false, true)),
                   "map 'Player', bindings[0] ('up' <Keyboard>/w): a composite part without a composite before it"},
        BrokenCase{"part after a plain binding",
                   AssetWithBindings(B("WASD", "2DVector", "Move", true) + "," + B("up", "<Keyboard>/w", "Move", false, true) +
                                     "," + B("", "<Gamepad>/leftStick", "Move") + "," +
                                     B("down", "<Keyboard>/s", "Move", false, true)),
                   "map 'Player', bindings[3] ('down' <Keyboard>/s): a composite part without a composite before it"},
        BrokenCase{"unknown composite", AssetWithBindings(B("WASD", "3DVector", "Move", true)),
                   "bindings[0] ('WASD' 3DVector): unknown composite kind \"3DVector\""},
        BrokenCase{"unknown part", AssetWithBindings(B("WASD", "Dpad", "Move", true) + "," +
                                                     B("forward", "<Keyboard>/w", "Move", false, true)),
                   "bindings[1] ('forward' <Keyboard>/w): \"forward\" is not a part of a Dpad composite"},
        BrokenCase{"part of another action", AssetWithBindings(B("WASD", "Dpad", "Move", true) + "," +
                                                               B("up", "<Keyboard>/w", "Fire", false, true)),
                   "the part feeds action 'Fire' but its composite feeds 'Move'"},
        BrokenCase{"bad control path", AssetWithBindings(B("", "<Keyboard/w", "Move")),
                   "map 'Player', bindings[0] (<Keyboard/w): control path \"<Keyboard/w\": '<' without its '>'"},
        BrokenCase{"flag not a boolean",
                   AssetWithBindings(R"({"name": "", "path": "<Keyboard>/w", "action": "Move", "isComposite": "no"})"),
                   "bindings[0]: \"isComposite\" must be true or false"},
        BrokenCase{"unknown action type",
                   AssetWithBindings("", R"(, {"name": "Jump", "type": "Trigger"})"),
                   "map 'Player', action 'Jump': unknown action type \"Trigger\""},
        BrokenCase{"duplicate action", AssetWithBindings("", R"(, {"name": "Move", "type": "Value"})"),
                   "map 'Player', action 'Move': a second action has this name"},
        BrokenCase{"maps not a list", R"({"name": "Broken", "maps": {}})", "Input asset 'Broken': \"maps\" must be a list"},
        BrokenCase{"duplicate scheme",
                   R"({"name": "Broken", "maps": [], "controlSchemes": [{"name": "Touch", "devices": []},
                       {"name": "Touch", "devices": []}]})",
                   "control scheme 'Touch': a second control scheme has this name"}),
    [](const ::testing::TestParamInfo<BrokenCase>& info) {
        std::string n;
        // GoogleTest allows only letters, digits and underscores here, so "bad JSON" becomes
        // "bad_JSON"; labels must still differ after this. The cast is needed because isalnum is
        // undefined for negative char values.
        for (char ch : info.param.label) n += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        return n;
    });

// Names and paths from the file are quoted by a short prefix: a huge one never floods the log.
TEST(AssetErrors, HugeValuesAreQuotedByAShortPrefix) {
    const std::string huge(200000, 'q');
    // The value is one repeated letter, so finding 60 of them in a row shows that at least that
    // much of it was quoted.
    const std::string quoted = std::string(60, 'q');
    // Each text puts the huge value where the error has to quote it. For the asset name the
    // failure itself comes from "maps" being an object instead of a list.
    struct Case {
        const char* label;
        std::string text;
    } cases[] = {
        {"action named by a binding", AssetWithBindings(B("", "<Keyboard>/space", huge))},
        {"control path", AssetWithBindings(B("", "<" + huge, "Move"))},
        {"composite kind", AssetWithBindings(B("WASD", huge, "Move", true))},
        {"action type", AssetWithBindings("", R"(, {"name": "Jump", "type": ")" + huge + R"("})")},
        {"duplicate action name", AssetWithBindings("", R"(, {"name": ")" + huge + R"(", "type": "Value"}, {"name": ")" +
                                                            huge + R"(", "type": "Value"})")},
        {"asset name", R"({"name": ")" + huge + R"(", "maps": {}})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        try {
            InputActionAsset::FromJson(c.text);
            FAIL() << "accepted";
        } catch (const InputError& e) {
            const std::string what = e.what();
            // The bound leaves room for the fixed wording around a short quote, far below the
            // 200000 bytes put in. Failure output is cut to 600 characters as well, so a failing
            // test does not flood its own report.
            EXPECT_LT(what.size(), 600u) << what.substr(0, 600);
            EXPECT_NE(what.find(quoted), std::string::npos) << what.substr(0, 600);
            // A shortened quote also states a size in bytes, which tells the reader that the value
            // was cut.
            EXPECT_NE(what.find(" bytes)"), std::string::npos) << what.substr(0, 600);
        }
    }
}

}  // namespace
