// Float values read through the scene loader: a finite number beyond float's range is refused as out
// of range, naming the file, object, field, value and range, in every place a float is read (plain
// fields, vectors, colours, lists, records, event arguments, an object's position, rotation and
// scale); the ends of the range load.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/Fields.h"
#include "engine/data/SceneEvent.h"
#include "engine/runtime/Engine.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

struct FloatRecord {
    float speed = 0;
    static void Describe(Fields<FloatRecord>& f) { f("speed", &FloatRecord::speed); }
};

}  // namespace

/// A float in each kind of field.
class FloatKinds : public Component {
public:
    float plain = 0;
    double wide = 0;
    Vec2 pair;
    Vec3 triple;
    Color tint;
    std::vector<float> list;
    FloatRecord record;
    SceneEvent onHit;
    static void Describe(Fields<FloatKinds>& f) {
        f("plain", &FloatKinds::plain);
        f("wide", &FloatKinds::wide);
        f("pair", &FloatKinds::pair);
        f("triple", &FloatKinds::triple);
        f("tint", &FloatKinds::tint);
        f("list", &FloatKinds::list);
        f("record", &FloatKinds::record);
        f("onHit", &FloatKinds::onHit);
    }
};
QUORVEL_COMPONENT(FloatKinds);

namespace {

struct Case {
    const char* key;  // a component field, or an object key when it has no '.'
    const char* value;  // as written in the file
    const char* field;  // the field the error names
    const char* problem;  // "" when it loads
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.key << " = " << c.value; }

class FloatFieldRange : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override { Log::SetEcho(false); }
    Engine engine;
    LogCapture log;
};

constexpr const char* kRange = "is out of range (-3.4028235e+38 to 3.4028235e+38)";

TEST_P(FloatFieldRange, BeyondFloatIsRefusedNamingValueAndRange) {
    const Case& c = GetParam();
    const fs::path file = fs::path(::testing::TempDir()) / ("quorvel_float_range_" + std::to_string(::getpid()) + ".json");
    const std::string key = c.key;
    const bool onObject = key.find('.') == std::string::npos;
    std::string entry = "\"" + (onObject ? key : key.substr(key.find('.') + 1)) + "\": " + c.value;
    if (onObject)
        std::ofstream(file) << "{\"objects\": [{\"id\": 7, " << entry << "}]}";
    else
        std::ofstream(file) << "{\"objects\": [{\"id\": 7, \"components\": [{\"type\": \"FloatKinds\", " << entry << "}]}]}";
    const bool loaded = engine.LoadSceneNow(file.string(), LoadSceneMode::Single);
    fs::remove(file);
    if (*c.problem == 0) {
        EXPECT_TRUE(loaded) << (log.Lines().empty() ? "" : log.Lines()[0].text);
        return;
    }
    EXPECT_FALSE(loaded);
    ASSERT_EQ(log.Count(LogLevel::Error), 1);
    const std::string& line = log.Lines()[0].text;
    const std::string expected = file.string() + ", object 7, field '" + c.field + "': " + c.problem + " " + kRange;
    EXPECT_NE(line.find(expected), std::string::npos) << line << "\nexpected: " << expected;
}

INSTANTIATE_TEST_SUITE_P(
    Table, FloatFieldRange,
    ::testing::Values(
        Case{"FloatKinds.plain", "3.4028234e38", "", ""}, Case{"FloatKinds.plain", "-3.4028234e38", "", ""},
        Case{"FloatKinds.plain", "1e-300", "", ""},  // underflows to 0: a defined cast
        Case{"FloatKinds.plain", "1e39", "FloatKinds.plain", "value 1e+39"},
        Case{"FloatKinds.plain", "-1e39", "FloatKinds.plain", "value -1e+39"},
        Case{"FloatKinds.plain", "1e300", "FloatKinds.plain", "value 1e+300"},
        Case{"FloatKinds.plain", "400000000000000000000000000000000000000", "FloatKinds.plain",
             "value 4e+38"},
        Case{"FloatKinds.wide", "1e300", "", ""},  // a double field holds it
        Case{"FloatKinds.pair", "[0, 1e39]", "FloatKinds.pair", "value 1e+39"},
        Case{"FloatKinds.triple", "[1e39, 0, 0]", "FloatKinds.triple", "value 1e+39"},
        Case{"FloatKinds.tint", "[1, 1, 1, 1e39]", "FloatKinds.tint", "value 1e+39"},
        Case{"FloatKinds.list", "[1, 2, 1e39]", "FloatKinds.list[2]", "value 1e+39"},
        Case{"FloatKinds.record", "{\"speed\": -1e39}", "FloatKinds.record.speed", "value -1e+39"},
        Case{"FloatKinds.onHit", "[{\"target\": {\"ref\": 7}, \"method\": \"FloatKinds.X\", \"arg\": 1e39}]",
             "FloatKinds.onHit[0]", "value 1e+39"},
        Case{"position", "[1e39, 0]", "position", "value 1e+39"},
        Case{"rotation", "1e39", "rotation", "value 1e+39"},
        Case{"scale", "1e39", "scale", "value 1e+39"}, Case{"scale", "-1e39", "scale", "value -1e+39"},
        Case{"scale", "[1, 1e39]", "scale", "value 1e+39"}, Case{"scale", "2", "", ""}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

}  // namespace
