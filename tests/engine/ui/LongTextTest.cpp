// Designer texts far too long for their boxes, read through the scene loader: line breaking costs in
// proportion to the length, and the text's picture stays within bounds (only what can show is drawn,
// with a warning naming the object and field).
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include <unistd.h>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/DrawTestSupport.h"
#include "engine/render/Font.h"
#include "engine/render/TextBlock.h"
#include "engine/render/WorldText.h"
#include "engine/ui/Text.h"

using namespace engine;
using namespace drawtest;

namespace {

namespace fs = std::filesystem;

class LongTexts : public DrawTest {
protected:
    void SetUp() override {
        DrawTest::SetUp();
        if (Font::DefaultFile().empty()) GTEST_SKIP() << "fonts-wqy-microhei is not installed";
    }
    // Loads the fixture with `field` of the first component of object `id` set to `value`.
    void Load(const std::string& id, const std::string& field, const nlohmann::json& value) {
        std::ifstream in(std::string(QUORVEL_FIXTURE_DIR) + "/render/ui/long_text.json");
        nlohmann::json scene = nlohmann::json::parse(in);
        for (auto& o : scene["objects"]) {
            if (o["id"] == id) o["components"][0][field] = value;
            if (o.contains("children"))
                for (auto& c : o["children"])
                    if (c["id"] == id) c["components"][1][field] = value;
        }
        fs::path file = fs::temp_directory_path() / ("quorvel_long_text_" + std::to_string(::getpid()) + ".json");
        std::ofstream(file) << scene.dump();
        ASSERT_TRUE(engine.LoadSceneNow(file.string(), LoadSceneMode::Single));
        fs::remove(file);
        label = SceneObject::Find("Label")->GetComponent<Text>();
        world = SceneObject::Find("WorldLabel")->GetComponent<WorldText>();
    }
    // Every pixel of the screen as r, g, b.
    std::vector<int> Screen() {
        std::vector<int> out;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 200; ++x) {
                Pixel p = At(x, y);
                out.insert(out.end(), {p.r, p.g, p.b});
            }
        return out;
    }
    // The most lines a bounded picture holds at the text's size.
    size_t MostLines(int pixelSize) {
        int skip = Font::Default()->LineHeight(pixelSize);
        return static_cast<size_t>(TextBlock::kMaxPicture / skip) + 1;
    }
    Text* label = nullptr;
    WorldText* world = nullptr;
};

struct Case {
    const char* name;
    const char* unit;  // repeated to the length
    size_t bytes;
    bool bounded;      // too tall for one picture
};

class LongText : public LongTexts, public ::testing::WithParamInterface<Case> {};

// A wrapped text in a 120 x 40 box: every line is laid out, a few hundred at most are drawn, the
// first lines stand at the top of the box as they would in a short text.
TEST_P(LongText, WrapsEverythingAndDrawsABoundedPicture) {
    const Case& c = GetParam();
    std::string text;
    while (text.size() < c.bytes) text += c.unit;
    Load("label", "text", text);
    (void)At(0, 0);
    Draw();
    EXPECT_EQ(Warned(log, "Label", "text"), c.bounded);
    EXPECT_GT(label->Block().LineCount(), c.bytes / 100);
    EXPECT_LE(label->Block().DrawnLines(), MostLines(16));
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    const int inside = CountLit(Render(), 40, 30, 160, 70);
    EXPECT_GT(inside, 100) << "the top of the text shows in its box";

    // The same first lines in a short text draw the same picture on screen.
    const std::vector<int> longScreen = Screen();
    std::string shortText;
    while (shortText.size() < 2000) shortText += c.unit;
    label->SetText(shortText);
    Draw();
    EXPECT_EQ(Screen(), longScreen) << "the long text's screen differs from the short text's";
}

INSTANTIATE_TEST_SUITE_P(
    Table, LongText,
    ::testing::Values(Case{"OneKilobyteNoBreaks", "a", 1000, false}, Case{"TwentyKilobytesNoBreaks", "a", 20000, true},
                      Case{"HundredKilobytesNoBreaks", "a", 100000, true},
                      Case{"HundredKilobytesOfIdeographs", "你", 100000, true},
                      Case{"HundredKilobytesOfWords", "word ", 100000, true}),
    [](const ::testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

// Lines that cannot show, wherever the box is turned: the picture is still bounded and ink shows.
TEST_F(LongTexts, TurnedAndCentredLongTextDrawsABoundedPicture) {
    Load("label", "alignment", "MiddleCenter");
    label->SetText(std::string(100000, 'a'));
    label->transform().SetLocalRotation(30);
    Draw();
    EXPECT_GT(CountLit(Render(), 0, 0, 200, 100), 100);
    EXPECT_LE(label->Block().DrawnLines(), MostLines(16));
    EXPECT_TRUE(Warned(log, "Label", "text"));
}

struct WorldCase {
    const char* name;
    std::string text;
};

class LongWorldText : public LongTexts, public ::testing::WithParamInterface<WorldCase> {};

// A world text is not wrapped: a line wider than a picture may be, or more lines than one holds,
// are bounded with a warning.
TEST_P(LongWorldText, DrawsABoundedPicture) {
    Load("world", "text", GetParam().text);
    Draw();
    EXPECT_GT(CountLit(Render(), 0, 0, 200, 100), 20);
    EXPECT_TRUE(Warned(log, "WorldLabel", "text"));
    EXPECT_LE(world->Block().DrawnLines(), MostLines(16));
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

std::string Lines(size_t count, const std::string& line) {
    std::string s;
    for (size_t i = 0; i < count; ++i) s += (i ? "\n" : "") + line;
    return s;
}

INSTANTIATE_TEST_SUITE_P(Table, LongWorldText,
                         ::testing::Values(WorldCase{"HundredKilobytesOnOneLine", std::string(100000, '8')},
                                           WorldCase{"TenThousandLines", Lines(10000, "1234567890")}),
                         [](const ::testing::TestParamInfo<WorldCase>& i) { return std::string(i.param.name); });

// A font size far beyond the screen is drawn at the largest size, with a warning.
TEST_F(LongTexts, HugeFontSizesAreBounded) {
    Load("world", "fontSize", 1000000);
    world->text = "8";
    label->SetText("8");
    label->fontSize = 1000000;
    Draw();
    EXPECT_GT(CountLit(Render(), 0, 0, 200, 100), 20);
    EXPECT_TRUE(Warned(log, "WorldLabel", "fontSize"));
    EXPECT_TRUE(Warned(log, "Label", "fontSize"));
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

// The game's sort of world text (a short number) is drawn whole, with no warning.
TEST_F(LongTexts, ShortWorldTextIsDrawnWhole) {
    Load("world", "text", "128");
    Draw();
    EXPECT_GT(CountLit(Render(), 0, 0, 200, 100), 20);
    EXPECT_EQ(world->Block().DrawnLines(), 1u);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}

}  // namespace
