// A 100 KB key, id, path or name in each kind of place that the loaders quote, read through the real
// scene loader and the asset loaders (materials, input assets): every error line stays short and
// still names the file and the place.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/Fields.h"
#include "engine/input/InputActionAsset.h"
#include "engine/render/Material.h"
#include "engine/runtime/Engine.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

/// A record inside a list, as the game's role and sound lists are.
struct QuotedRole {
    int hp = 0;
    static void Describe(Fields<QuotedRole>& f) { f("hp", &QuotedRole::hp); }
};

}  // namespace

/// Every kind of field a long input can reach: records, assets, objects.
class QuotedHolder : public Component {
public:
    std::vector<QuotedRole> roles;
    Ref<Material> material;
    Ref<InputActionAsset> controls;
    Ref<SceneObject> other;
    static void Describe(Fields<QuotedHolder>& f) {
        f("roles", &QuotedHolder::roles);
        f("material", &QuotedHolder::material);
        f("controls", &QuotedHolder::controls);
        f("other", &QuotedHolder::other);
    }
};
QUORVEL_COMPONENT(QuotedHolder);

/// Fails on every frame, so that the engine reports the fault with its object's name.
class QuotedFault : public Component {
public:
    void Update() override { throw std::runtime_error("a routine fault"); }
};
QUORVEL_COMPONENT(QuotedFault);

namespace {

constexpr std::size_t kLongest = 1024;  // the longest error line allowed here
const std::string kHuge(100 * 1024, 'k');

struct Case {
    const char* name;
    const char* scene;  // HUGE stands for the 100 KB text; MAT and INPUT for the side files' paths
    const char* material;  // the material file, "" for none
    const char* input;  // the input asset file, "" for none
    const char* place;  // what an error line names beside the scene file
    bool inFile = true;  // false for a fault while the game runs: it names the object, not the file
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

std::string Fill(std::string text, const std::string& token, const std::string& with) {
    for (std::size_t at = text.find(token); at != std::string::npos; at = text.find(token, at + with.size()))
        text.replace(at, token.size(), with);
    return text;
}

class QuotedInputLength : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        dir = fs::path(::testing::TempDir()) / ("quorvel_quoted_" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string Write(const std::string& name, const std::string& text) {
        const fs::path file = dir / name;
        std::ofstream(file, std::ios::binary) << text;
        return file.string();
    }
    fs::path dir;
    Engine engine;
    LogCapture log;
};

TEST_P(QuotedInputLength, ErrorLinesStayShortAndNameThePlace) {
    const Case& c = GetParam();
    const std::string material = Write("m.material.json", Fill(c.material, "HUGE", kHuge));
    const std::string input = Write("c.inputactions.json", Fill(c.input, "HUGE", kHuge));
    std::string text = Fill(Fill(Fill(c.scene, "HUGE", kHuge), "MAT", material), "INPUT", input);
    const std::string scene = Write("s.json", text);
    if (engine.LoadSceneNow(scene, LoadSceneMode::Single)) engine.RunFor(0.05, 1.0f / 60.0f);

    ASSERT_FALSE(log.Lines().empty()) << "no error for " << c.name;
    bool named = false;
    for (const auto& line : log.Lines()) {
        EXPECT_LT(line.text.size(), kLongest) << line.text.substr(0, 300);
        named = named || ((!c.inFile || line.text.find(dir.string()) != std::string::npos) &&
                          line.text.find(c.place) != std::string::npos);
    }
    EXPECT_TRUE(named) << "no line names the file and " << c.place << ": " << log.Lines()[0].text.substr(0, 600);
}

INSTANTIATE_TEST_SUITE_P(
    Table, QuotedInputLength,
    ::testing::Values(
        // Scene data.
        Case{"RecordKey", R"({"objects": [{"id": 7, "components": [{"type": "QuotedHolder", "roles": [{"HUGE": 1}]}]}]})",
             "", "", "field 'QuotedHolder.roles[0].kkk"},
        Case{"ComponentKey", R"({"objects": [{"id": 7, "components": [{"type": "QuotedHolder", "HUGE": 1}]}]})", "", "",
             "field 'QuotedHolder.kkk"},
        Case{"ComponentType", R"({"objects": [{"id": 7, "components": [{"type": "HUGE"}]}]})", "", "",
             "unknown component type 'kkk"},
        Case{"ObjectKey", R"({"objects": [{"id": 7, "HUGE": 1}]})", "", "", "unknown object key"},
        Case{"ObjectId", R"({"objects": [{"id": "HUGE", "bad": 1}]})", "", "", "object \"kkk"},
        Case{"SceneKey", R"({"objects": [], "HUGE": 1})", "", "", "unknown scene key 'kkk"},
        Case{"Reference", R"({"objects": [{"id": 7, "components": [{"type": "QuotedHolder", "other": {"ref": "HUGE"}}]}]})",
             "", "", "field 'QuotedHolder.other'"},
        Case{"TemplatePath", R"({"objects": [{"id": 7, "template": "HUGE"}]})", "", "", "field 'template'"},
        Case{"IncludePath", R"({"objects": [], "include": ["HUGE"]})", "", "", "file not found"},
        Case{"ObjectNameInAFault", R"({"objects": [{"id": 7, "name": "HUGE", "components": [{"type": "QuotedFault"}]}]})",
             "", "", "QuotedFault.Update on 'kkk", false},
        // Asset paths.
        Case{"MaterialPath",
             R"({"objects": [{"id": 7, "components": [{"type": "QuotedHolder", "material": {"asset": "HUGE"}}]}]})", "", "",
             "field 'QuotedHolder.material'"},
        Case{"InputAssetPath",
             R"({"objects": [{"id": 7, "components": [{"type": "QuotedHolder", "controls": {"asset": "HUGE"}}]}]})", "", "",
             "field 'QuotedHolder.controls'"},
        // Inside a material file.
        Case{"MaterialKey", R"({"objects": [{"id": 7, "components": [{"type": "QuotedHolder", "material": {"asset": "MAT"}}]}]})",
             R"({"HUGE": 1})", "", "field 'kkk"},
        Case{"MaterialLook", R"({"objects": [{"id": 7, "components": [{"type": "QuotedHolder", "material": {"asset": "MAT"}}]}]})",
             R"({"look": "HUGE"})", "", "field 'look': unknown look 'kkk"},
        Case{"MaterialFloatName",
             R"({"objects": [{"id": 7, "components": [{"type": "QuotedHolder", "material": {"asset": "MAT"}}]}]})",
             R"({"floats": {"HUGE": "x"}})", "", "field 'floats.kkk"},
        Case{"MaterialBrokenJson",
             R"({"objects": [{"id": 7, "components": [{"type": "QuotedHolder", "material": {"asset": "MAT"}}]}]})",
             "{\"look\": \"HUGE\x01\"}", "", "not valid JSON"},
        // Inside an input asset.
        Case{"InputActionName",
             R"({"objects": [{"id": 7, "components": [{"type": "QuotedHolder", "controls": {"asset": "INPUT"}}]}]})", "",
             R"({"maps": [{"name": "M", "actions": [{"name": "HUGE"}, {"name": "HUGE"}]}]})",
             "a second action has this name"},
        Case{"InputMapName",
             R"({"objects": [{"id": 7, "components": [{"type": "QuotedHolder", "controls": {"asset": "INPUT"}}]}]})", "",
             R"({"maps": [{"name": "HUGE"}, {"name": "HUGE"}]})", "a second map has this name"}),
    [](const auto& info) { return std::string(info.param.name); });

// An include cycle through long (but real) paths: the cycle is named, each path quoted short.
TEST_F(QuotedInputLength, IncludeCycleThroughLongPathsStaysShort) {
    std::string longWay;
    while (longWay.size() < 3000) longWay += "./";
    const std::string a = (dir / longWay / "a.json").string(), b = (dir / longWay / "b.json").string();
    Write("a.json", R"({"objects": [], "include": [")" + b + R"("]})");
    Write("b.json", R"({"objects": [], "include": [")" + a + R"("]})");
    EXPECT_FALSE(engine.LoadSceneNow(a, LoadSceneMode::Single));
    ASSERT_EQ(log.Count(LogLevel::Error), 1);
    const std::string& line = log.Lines()[0].text;
    EXPECT_LT(line.size(), 2 * kLongest) << line.substr(0, 300);
    EXPECT_NE(line.find("includes form a cycle"), std::string::npos) << line.substr(0, 600);
}

// An action looked up by a long name that the map does not have.
TEST_F(QuotedInputLength, MissingActionNamedShort) {
    auto asset = InputActionAsset::FromJson(R"({"name": "controls", "maps": [{"name": "M", "actions": [{"name": "Fire"}]}]})",
                                            "controls.json");
    InputActionMap* map = asset->FindActionMap("M", true);
    try {
        map->FindAction(kHuge, true);
        FAIL() << "a missing action was found";
    } catch (const std::exception& e) {
        EXPECT_LT(std::string(e.what()).size(), kLongest);
        EXPECT_NE(std::string(e.what()).find("map 'M' has no action 'kkk"), std::string::npos) << e.what();
    }
}

}  // namespace
