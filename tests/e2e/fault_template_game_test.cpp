// The game run on templates that hold themselves, chains of templates, a template of 10,000 objects
// and integers out of range: quorvel-sim from the boot scene with the files shadowed through
// --assets and a click on the start button. The game scene does not load; the error and the notice
// name the files and the chain or the value; the menu comes back; the run ends with status 2.
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "e2e/TraceFile.h"

namespace fs = std::filesystem;

namespace {

using Files = std::vector<std::pair<std::string, std::string>>;  // asset path, text

const std::string kE0 = "templates/enemies/Enemy0.json", kE1 = "templates/enemies/Enemy1.json";

std::string Holding(const std::string& name, const std::string& child) {
    return "{\"name\": \"" + name + "\", \"children\": [{\"template\": \"" + child + "\"}]}";
}
std::string HoldingInField(const std::string& name, const std::string& other) {
    return "{\"name\": \"" + name + "\", \"components\": [{\"type\": \"ClosePanel\", \"panel\": {\"template\": \"" +
           other + "\"}}]}";
}
// Enemy0 heading a chain of `n` templates, each holding the next as a child.
Files Chain(int n) {
    Files files{{kE0, Holding("0", "templates/chain/c0.json")}};
    for (int i = 0; i < n; ++i)
        files.push_back({"templates/chain/c" + std::to_string(i) + ".json",
                         i + 1 < n ? Holding("c", "templates/chain/c" + std::to_string(i + 1) + ".json") : "{}"});
    return files;
}
std::string Children(int n) {
    std::string s = "{\"name\": \"0\", \"children\": [";
    for (int i = 0; i < n; ++i) s += i ? ", {}" : "{}";
    return s + "]}";
}
// The game's own file with its first `what` replaced.
std::string Edited(const std::string& asset, const std::string& what, const std::string& with) {
    std::ifstream in(fs::path(QUORVEL_ASSET_DIR) / asset, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    std::string text = s.str();
    auto at = text.find(what);
    if (at != std::string::npos) text.replace(at, what.size(), with);
    return text;
}

struct Case {
    const char* name;
    Files files;
    std::vector<std::string> mentions;  // all in the run's one error line
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class TemplateGameFault : public ::testing::TestWithParam<Case> {};

TEST_P(TemplateGameFault, TheGameSceneIsRefusedAndTheMenuComesBack) {
    const Case& c = GetParam();
    const fs::path dir = fs::path(::testing::TempDir()) / ("quorvel_tplgame_" + std::string(c.name) + "_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    for (const auto& [asset, text] : c.files) {
        fs::create_directories((dir / "assets" / asset).parent_path());
        std::ofstream(dir / "assets" / asset, std::ios::binary) << text;
    }
    std::ofstream(dir / "input.jsonl") << "{\"t\":2.5,\"click\":{\"object\":\"StartButton\"}}\n";
    const std::string cmd = std::string(QUORVEL_SIM) + " --assets " + (dir / "assets").string() + " --duration 5 --input " +
                            (dir / "input.jsonl").string() + " --trace " + (dir / "trace.jsonl").string() + " > " +
                            (dir / "out.txt").string() + " 2>&1";
    const int status = std::system(cmd.c_str());
    std::ifstream out(dir / "out.txt");
    std::stringstream output;
    output << out.rdbuf();
    ASSERT_TRUE(WIFEXITED(status)) << output.str();
    EXPECT_EQ(WEXITSTATUS(status), 2) << output.str();
    EXPECT_EQ(output.str().find("Sanitizer"), std::string::npos) << output.str();
    std::vector<std::string> errors, notices, scenes;
    for (const auto& l : ReadTrace(dir / "trace.jsonl")) {
        if (l["event"] == "log" && l["level"] == "error") errors.push_back(l["text"]);
        if (l["event"] == "notice") notices.push_back(l["text"]);
        if (l["event"] == "scene") scenes.push_back(l["name"]);
    }
    std::string all;
    for (const auto& e : errors) all += "\n  " + e;
    ASSERT_EQ(errors.size(), 1u) << all;
    const std::string& error = errors[0];
    EXPECT_LT(error.size(), 2000u);
    for (const auto& m : c.mentions) EXPECT_NE(error.find(m), std::string::npos) << m << " not in:" << all;
    // The notice shows the same line (a long one cut short).
    bool shown = false;
    for (const auto& n : notices) shown = shown || n.substr(0, 300) == error.substr(0, 300);
    EXPECT_TRUE(shown) << "no notice shows the error";
    ASSERT_FALSE(scenes.empty());
    EXPECT_EQ(scenes.back(), "MainInterface");
    if (!HasFailure()) fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, TemplateGameFault,
    ::testing::Values(
        Case{"HoldsItself", {{kE0, Holding("0", kE0)}}, {"templates form a cycle: " + kE0 + " -> " + kE0}},
        Case{"HoldEachOther",
             {{kE0, Holding("0", kE1)}, {kE1, Holding("1", kE0)}},
             {"templates form a cycle: " + kE0 + " -> " + kE1 + " -> " + kE0}},
        Case{"HoldEachOtherInFields",
             {{kE0, HoldingInField("0", kE1)}, {kE1, HoldingInField("1", kE0)}},
             {"field 'ClosePanel.panel'", "templates form a cycle: " + kE0 + " -> " + kE1 + " -> " + kE0}},
        Case{"Chain8000", Chain(8000), {"template '" + kE0 + "' holds more than 256 objects", "field 'children'"}},
        Case{"TenThousandChildren", {{kE0, Children(10000)}},
             {kE0, "field 'children'", "holds more than 256 objects"}},
        Case{"GradeOf2To63", {{kE0, Edited(kE0, "\"grade\": 5", "\"grade\": 9223372036854775808")}},
             {kE0, "field 'Enemy.grade'", "value 9223372036854775808 is out of range (-2147483648 to 2147483647)"}},
        Case{"CoolDownOf3e9",
             {{"scenes/SampleScene/skills.json", Edited("scenes/SampleScene/skills.json", "\"CD\": 15", "\"CD\": 3e9")}},
             {"scenes/SampleScene/skills.json", ".CD'", "value 3000000000.0 is out of range (-2147483648 to 2147483647)"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
