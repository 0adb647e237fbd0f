// Fields that take a name or its number (image type, layout, text alignment): a number past the
// range of an int is refused as out of range, never wrapped around onto a valid choice.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/SceneManager.h"

namespace fs = std::filesystem;

namespace {

struct Case {
    const char* component;
    const char* field;
    // Pasted into the JSON without quotes, so the loader meets a number, not a name.
    const char* value;
    const char* problem;  // "" when it loads
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.component << "." << c.field << " = " << c.value; }

class EnumInteger : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override { engine::Log::SetEcho(false); }
    engine::Engine engine;
    engine::LogCapture log;
};

TEST_P(EnumInteger, OnlyItsOwnNumbersLoad) {
    const Case& c = GetParam();
    // The process id keeps test processes running side by side from overwriting each other's file.
    const fs::path file = fs::path(::testing::TempDir()) / ("quorvel_enum_int_" + std::to_string(::getpid()) + ".json");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the load reads it.
    std::ofstream(file) << "{\"name\": \"S\", \"objects\": [{\"id\": 3, \"components\": [{\"type\": \"" << c.component
                        << "\", \"" << c.field << "\": " << c.value << "}]}]}";
    const bool loaded = engine.LoadSceneNow(file.string(), engine::LoadSceneMode::Single);
    fs::remove(file);
    // An empty problem starts with the terminating zero, so such a row must load and every other
    // row must fail.
    EXPECT_EQ(loaded, *c.problem == 0) << (log.Lines().empty() ? "" : log.Lines()[0].text);
    if (*c.problem) {
        // The 3 is the id written into the scene above; the first refused row expects "object 3,
        // field 'Image.imageType': value 4294967297 is out of range" and the limits.
        EXPECT_TRUE(log.Contains("object 3, field '" + std::string(c.component) + "." + c.field + "': " + c.problem))
            << ::testing::PrintToString(log.Texts());
    }
}

// Each large value is 2^32 plus a small number: cut to 32 bits, 4294967297 would become 1,
// 4294967296 would become 0 and 4294967300 would become 4. Cases are named by index because
// component and field repeat and test names must be unique.
INSTANTIATE_TEST_SUITE_P(
    Table, EnumInteger,
    ::testing::Values(Case{"Image", "imageType", "1", ""},
                      Case{"Image", "imageType", "4294967297", "value 4294967297 is out of range (-2147483648 to 2147483647)"},
                      Case{"LayoutGroup", "layout", "2", ""},
                      Case{"LayoutGroup", "layout", "4294967296", "value 4294967296 is out of range (-2147483648 to 2147483647)"},
                      Case{"Text", "alignment", "4", ""},
                      Case{"Text", "alignment", "4294967300", "value 4294967300 is out of range (-2147483648 to 2147483647)"}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

}  // namespace
