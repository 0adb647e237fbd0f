// The nesting scan and escapes inside strings: an escaped quote does not end the string, so the
// brackets after it are text; an escaped backslash does not escape the quote after it, so the
// brackets after that quote nest. Checked on the scan and through the scene loader.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/data/JsonNesting.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/SceneManager.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

std::string Brackets(int n, char c) { return std::string(static_cast<size_t>(n), c); }

TEST(JsonNestingEscapes, AnEscapedQuoteKeepsTheStringOpen) {
    struct Case {
        std::string text;
        int limit;
        std::optional<std::string> where;
    } cases[] = {
        {R"(["\"[[[[[["])", 1, std::nullopt},
        {R"(["\"", "\"[[[[[["])", 1, std::nullopt},
        {R"({"a": "x\"{{{{{{\"y"})", 1, std::nullopt},
        // An escaped backslash ends with the string's closing quote: what follows counts.
        {R"(["\\", [[]]])", 2, "line 1, column 9"},
        {R"(["\\\\", [[]]])", 2, "line 1, column 11"},
        {R"(["a\\\"[[", [[]]])", 2, "line 1, column 14"},
    };
    for (const auto& c : cases) EXPECT_EQ(JsonNesting::TooDeep(c.text, c.limit), c.where) << c.text;
}

class JsonNestingEscapesInScenes : public ::testing::Test {
protected:
    void SetUp() override { Log::SetEcho(false); }
    bool Load(const std::string& text) {
        const fs::path file = fs::path(::testing::TempDir()) / ("quorvel_nesting_escape_" + std::to_string(::getpid()) + ".json");
        std::ofstream(file) << text;
        bool ok = engine.LoadSceneNow(file.string(), LoadSceneMode::Single);
        fs::remove(file);
        return ok;
    }
    Engine engine;
    LogCapture log;
};

TEST_F(JsonNestingEscapesInScenes, BracketsAfterAnEscapedQuoteAreTheNamesText) {
    const std::string name = "\\\"" + Brackets(300, '[') + Brackets(300, '{');
    ASSERT_TRUE(Load("{\"name\": \"" + name + "\", \"objects\": [{\"name\": \"" + name + "\"}]}"))
        << ::testing::PrintToString(log.Texts());
}

TEST_F(JsonNestingEscapesInScenes, BracketsAfterAnEscapedBackslashNest) {
    const std::string deep = Brackets(300, '[') + Brackets(300, ']');
    EXPECT_FALSE(Load("{\"name\": \"a\\\\\", \"objects\": [{\"name\": \"b\", \"tag\": " + deep + "}]}"));
    EXPECT_TRUE(log.Contains("nested deeper than 256 levels at line 1, column")) << ::testing::PrintToString(log.Texts());
}

}  // namespace
