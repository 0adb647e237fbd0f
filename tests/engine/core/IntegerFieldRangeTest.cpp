// Integer fields read through the scene and template loader: a value outside the field's type, at
// every width the loader handles, is refused as out of range, naming the file, object, field, value
// and range; a value that is not whole is refused as not an integer; the ends of each range load.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/Fields.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/SceneManager.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// The loader checks against the underlying type and not the named values: 40000 is refused with
// the range -32768 to 32767, although only 0 and 1 have names.
enum class Shade : int16_t { Light = 0, Dark = 1 };

}  // namespace

/// One integer field of each width, an enum, a list and a bound event argument.
class Widths : public Component {
public:
    int8_t i8 = 0;
    uint8_t u8 = 0;
    int16_t i16 = 0;
    uint16_t u16 = 0;
    int32_t i32 = 0;
    uint32_t u32 = 0;
    int64_t i64 = 0;
    uint64_t u64 = 0;
    Shade shade = Shade::Light;
    // An error inside a list names the element's index as well as the field.
    std::vector<int> list;
    // The names given here are the keys the cases write into the scene and the names expected
    // after "Widths." in the errors, so a renamed field must change in both places.
    static void Describe(Fields<Widths>& f) {
        f("i8", &Widths::i8);
        f("u8", &Widths::u8);
        f("i16", &Widths::i16);
        f("u16", &Widths::u16);
        f("i32", &Widths::i32);
        f("u32", &Widths::u32);
        f("i64", &Widths::i64);
        f("u64", &Widths::u64);
        f("shade", &Widths::shade);
        f("list", &Widths::list);
    }
};
// The scene written by the test asks for this component by the type string "Widths".
QUORVEL_COMPONENT(Widths);

namespace {

struct Case {
    const char* field;
    // Pasted into the JSON unquoted, so its spelling decides the JSON type: 127.0 is a
    // floating-point number, and "7" with its own quotes is a string.
    const char* value;  // as written in the file
    const char* problem;  // "" when it loads
};

class IntegerFieldRange : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override { Log::SetEcho(false); }
    Engine engine;
    LogCapture log;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.field << " = " << c.value; }

TEST_P(IntegerFieldRange, OutOfRangeIsRefusedNamingValueAndRange) {
    const Case& c = GetParam();
    // The process id keeps parallel test programs apart. Cases within one program run one after
    // another, so they can share the name.
    const fs::path file = fs::path(::testing::TempDir()) / ("quorvel_int_range_" + std::to_string(::getpid()) + ".json");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the loader opens it.
    std::ofstream(file) << "{\"name\": \"S\", \"objects\": [{\"id\": 7, \"components\": [{\"type\": \"Widths\", \"" << c.field
                        << "\": " << c.value << "}]}]}";
    const bool loaded = engine.LoadSceneNow(file.string(), LoadSceneMode::Single);
    // Removed before any check, so a failing case leaves no file behind.
    fs::remove(file);
    if (*c.problem == 0) {
        EXPECT_TRUE(loaded) << (log.Lines().empty() ? "" : log.Lines()[0].text);
        return;
    }
    EXPECT_FALSE(loaded);
    // Exactly one error is expected for one bad value. ASSERT is needed here because the next line
    // reads the first log entry, which would not exist if nothing had been logged.
    ASSERT_EQ(log.Count(LogLevel::Error), 1);
    const std::string& line = log.Lines()[0].text;
    // The list case is [1, 5e9], whose second element is the bad one, hence index 1.
    const std::string field = std::string(c.field) == "list" ? "Widths.list[1]" : "Widths." + std::string(c.field);
    // Looks for a part of the line, so a case may give only the start of the problem, as the
    // quoted "7" does with "expected an integer".
    EXPECT_NE(line.find(file.string() + ", object 7, field '" + field + "': " + c.problem), std::string::npos) << line;
}

// The value in a message follows the way the JSON parser holds the number. 3e9 is read as a double
// and shown as 3000000000.0, while 9223372036854775808 still fits 64 unsigned bits and keeps its
// digits. 18446744073709551616 is one too large for that, becomes a double and is shown as
// 1.8446744073709552e+19. Whether a number is whole depends on its value and not its spelling, so
// 127.0 loads into `i8` and 1.5 is refused.
INSTANTIATE_TEST_SUITE_P(
    Table, IntegerFieldRange,
    ::testing::Values(
        Case{"i8", "-128", ""}, Case{"i8", "127", ""}, Case{"i8", "127.0", ""},
        Case{"i8", "128", "value 128 is out of range (-128 to 127)"},
        Case{"i8", "-129", "value -129 is out of range (-128 to 127)"},
        Case{"u8", "255", ""}, Case{"u8", "256", "value 256 is out of range (0 to 255)"},
        Case{"u8", "-1", "value -1 is out of range (0 to 255)"},
        Case{"i16", "-32769", "value -32769 is out of range (-32768 to 32767)"},
        Case{"u16", "65536", "value 65536 is out of range (0 to 65535)"},
        Case{"i32", "-2147483648", ""}, Case{"i32", "2147483647", ""},
        // A cool-down of 3e9 seconds once became INT_MIN, and a grade of 2^63 did too.
        Case{"i32", "3e9", "value 3000000000.0 is out of range (-2147483648 to 2147483647)"},
        Case{"i32", "2147483648", "value 2147483648 is out of range (-2147483648 to 2147483647)"},
        Case{"i32", "9223372036854775808", "value 9223372036854775808 is out of range (-2147483648 to 2147483647)"},
        Case{"i32", "1e30", "value 1e+30 is out of range (-2147483648 to 2147483647)"},
        Case{"i32", "-1e30", "value -1e+30 is out of range (-2147483648 to 2147483647)"},
        Case{"u32", "4294967295", ""}, Case{"u32", "4294967296", "value 4294967296 is out of range (0 to 4294967295)"},
        Case{"u32", "-1", "value -1 is out of range (0 to 4294967295)"},
        Case{"i64", "-9223372036854775808", ""}, Case{"i64", "9223372036854775807", ""},
        Case{"i64", "9223372036854775808",
             "value 9223372036854775808 is out of range (-9223372036854775808 to 9223372036854775807)"},
        Case{"i64", "9.3e18", "value 9.3e+18 is out of range (-9223372036854775808 to 9223372036854775807)"},
        Case{"i64", "-9.3e18", "value -9.3e+18 is out of range (-9223372036854775808 to 9223372036854775807)"},
        Case{"u64", "18446744073709551615", ""},
        Case{"u64", "18446744073709551616", "value 1.8446744073709552e+19 is out of range (0 to 18446744073709551615)"},
        Case{"u64", "-1", "value -1 is out of range (0 to 18446744073709551615)"},
        // Whole numbers only, whatever their size.
        Case{"i32", "1.5", "expected an integer, got 1.5"}, Case{"u64", "0.25", "expected an integer, got 0.25"},
        Case{"i32", "\"7\"", "expected an integer"},
        Case{"shade", "1", ""}, Case{"shade", "40000", "value 40000 is out of range (-32768 to 32767)"},
        Case{"list", "[1, 5e9]", "value 5000000000.0 is out of range (-2147483648 to 2147483647)"}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

}  // namespace
