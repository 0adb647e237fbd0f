// The game's own data with a 100 KB key, or a float beyond float's range, in one of its records,
// templates or interface fields: quorvel-sim from the boot scene with the file shadowed (through
// --assets) and a click on the start button. The scene is refused with one short error line that
// names the file and the field, and the run ends with status 2.
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "e2e/SimProcess.h"
#include "e2e/TraceFile.h"

namespace fs = std::filesystem;

namespace {

struct Case {
    const char* name;
    const char* file;  // the game's file, shadowed with the edited copy
    const char* what;  // its text that is replaced
    const char* with;  // by this; HUGE stands for a 100 KB key
    std::vector<std::string> mentions;  // all in the one error line
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class QuotedGameData : public ::testing::TestWithParam<Case> {};

TEST_P(QuotedGameData, OneShortLineNamesTheFileAndTheField) {
    const Case& c = GetParam();
    const fs::path dir = fs::path(::testing::TempDir()) / ("quorvel_quoted_" + std::string(c.name) + "_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    std::string text = ReadWhole(fs::path(QUORVEL_ASSET_DIR) / c.file);
    const auto at = text.find(c.what);
    ASSERT_NE(at, std::string::npos) << "the game's " << c.file << " has no " << c.what;
    std::string with = c.with;
    if (auto huge = with.find("HUGE"); huge != std::string::npos) with.replace(huge, 4, std::string(100 * 1024, 'k'));
    text.replace(at, std::string(c.what).size(), with);
    fs::create_directories((dir / "assets" / c.file).parent_path());
    std::ofstream(dir / "assets" / c.file, std::ios::binary) << text;
    std::ofstream(dir / "input.jsonl") << "{\"t\":2.5,\"click\":{\"object\":\"StartButton\"}}\n";

    const std::string out = (dir / "out.txt").string(), trace = (dir / "trace.jsonl").string();
    const std::string cmd = std::string(QUORVEL_SIM) + " --assets " + (dir / "assets").string() + " --duration 6 --input " +
                            (dir / "input.jsonl").string() + " --trace " + trace + " > " + out + " 2>&1";
    const int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status)) << ReadWhole(out).substr(0, 2000);
    EXPECT_EQ(WEXITSTATUS(status), 2) << ReadWhole(out).substr(0, 2000);

    std::vector<std::string> errors;
    for (const auto& j : ReadTrace(trace))
        if (j["event"] == "log" && j["level"] == "error") errors.push_back(j["text"]);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_LT(errors[0].size(), 1024u) << errors[0].substr(0, 300);
    for (const std::string& m : c.mentions) EXPECT_NE(errors[0].find(m), std::string::npos) << m << " in " << errors[0];
    // Everything the run printed, the notice included, stays short too.
    EXPECT_LT(ReadWhole(out).size(), 16u * 1024u);
    fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(
    Table, QuotedGameData,
    ::testing::Values(
        Case{"RoleRecordKey", "scenes/SampleScene/combat.json", "{\"enemyAcText\": \"护甲 1\"",
             "{\"HUGE\": 1, \"enemyAcText\": \"护甲 1\"",
             {"scenes/SampleScene/combat.json", "object \"combat.popup\"", "field 'RoleIntroductionPanel.roles[0].kkkk",
              "(102400 bytes)", "unknown field"}},
        Case{"TemplateComponentKey", "templates/enemies/Enemy0.json", "\"sortingOrder\": 5", "\"HUGE\": 5",
             {"templates/enemies/Enemy0.json", "field 'SpriteRenderer.kkkk", "(102400 bytes)", "unknown field"}},
        Case{"InterfaceFloatBeyondRange", "scenes/SampleScene/combat.json", "\"anchoredPosition\": [110, 0]",
             "\"anchoredPosition\": [1e39, 0]",
             {"scenes/SampleScene/combat.json", "field 'RectTransform.anchoredPosition'",
              "value 1e+39 is out of range (-3.4028235e+38 to 3.4028235e+38)"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
