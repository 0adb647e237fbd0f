// Every wrapped text of the game's scenes, and every enemy-introduction text in its popup, breaks
// into lines that fit its rectangle at the screen sizes the game is played at, with no line
// starting with closing punctuation or ending with opening punctuation.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/runtime/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Font.h"
#include "engine/render/LineBreaker.h"

using Json = nlohmann::json;

namespace {

// Scene names and the entries of an "include" list are both joined to this directory, so they are
// relative to it and not to the file that names them.
const std::string kAssets = QUORVEL_ASSET_DIR "/";

// One text to check and the rectangle it has to fit. Sizes stay in the units of the 1920 x 1080
// layout; the test scales them. `where` labels failures and also lets the test count the role
// texts.
struct Placed {
    std::string where, text;
    int fontSize = 14;
    float width = 0, height = 0;
};

// Decodes the UTF-8 character whose lead byte is at `at`, which must lie inside the string, and
// gives its byte length in `len`. The lead byte alone decides the length, and 0x7F >> len strips
// its length bits: for E3 80 82 the length is 3, E3 & 0F gives 3, and the two following bytes make
// it C0 and then 3002, the ideographic full stop. The bound in the loop keeps a character cut off
// at the end from reading past the string.
char32_t Decode(const std::string& s, size_t at, size_t& len) {
    unsigned char b = static_cast<unsigned char>(s[at]);
    len = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    char32_t c = len == 1 ? b : b & (0x7F >> len);
    for (size_t k = 1; k < len && at + k < s.size(); ++k) c = (c << 6) | (static_cast<unsigned char>(s[at + k]) & 0x3F);
    return c;
}

char32_t First(const std::string& s) {
    size_t len = 0;
    return s.empty() ? 0 : Decode(s, 0, len);
}

// Walks forward from the start because a character's length is known only from its lead byte. The
// length is at least 1, so the loop ends; an empty string gives 0, as in First.
char32_t Last(const std::string& s) {
    char32_t last = 0;
    for (size_t i = 0, len = 0; i < s.size(); i += len) last = Decode(s, i, len);
    return last;
}

Json Read(const std::string& file) {
    std::ifstream in(kAssets + file);
    // EXPECT and not ASSERT, because ASSERT needs a function that returns void. If the file does
    // not open, its name is reported here and the parse below then throws.
    EXPECT_TRUE(in) << file;
    return Json::parse(in);
}

// The game's scene files (a scene's "include" parts included) and their objects by id.
class GameScenes {
public:
    explicit GameScenes(const std::vector<std::string>& scenes) {
        for (const std::string& s : scenes) {
            Json j = Read(s);
            // Parts go in before the scene that includes them, and byId_ keeps the last object
            // added under an id, so the scene's own object wins over one from a part. An "include"
            // list inside a part is not followed.
            for (const Json& part : j.value("include", Json::array())) Add(Read(part.get<std::string>()), part);
            Add(j, s);
        }
    }
    std::vector<Placed> Texts() const {
        std::vector<Placed> out;
        for (const auto& [id, o] : byId_) {
            const Json* t = Component(o.object, "Text");
            if (!t || !t->value("wrap", true) || !(*t)["text"].is_string()) continue;
            Placed p;
            if (!Place(o, *t, p)) continue;
            p.text = (*t)["text"].get<std::string>();
            if (!p.text.empty()) out.push_back(p);
        }
        // The role texts are stored in the panel's data, not in the Text components that show
        // them, so the loop above cannot find them. Each one is paired with the rectangle of the
        // object its panel refers to, so several texts share one rectangle.
        for (const auto& [id, o] : byId_) {
            const Json* panel = Component(o.object, "RoleIntroductionPanel");
            if (!panel) continue;
            int k = 0;
            for (const Json& role : (*panel)["roles"]) {
                for (const char* field : {"enemyAcText", "detailsText"}) {
                    std::string target = std::string(field) == "enemyAcText" ? "enemyAc" : "details";
                    auto it = byId_.find((*panel)[target]["ref"].get<std::string>());
                    if (it == byId_.end()) continue;
                    Placed p;
                    if (!Place(it->second, *Component(it->second.object, "Text"), p)) continue;
                    // The test recognises role texts by the " role " in this label, so the wording
                    // here and the search there must change together.
                    p.where += " role " + std::to_string(k) + " " + field;
                    p.text = role[field].get<std::string>();
                    out.push_back(p);
                }
                ++k;
            }
        }
        return out;
    }
    size_t Objects() const { return byId_.size(); }

private:
    struct Object {
        Json object;
        std::string file;
    };
    void Add(const Json& scene, const Json& file) {
        for (const Json& o : scene.value("objects", Json::array())) Walk(o, file.get<std::string>());
    }
    void Walk(const Json& o, const std::string& file) {
        // An object without an id is not stored, but its children are still visited.
        if (o.contains("id")) byId_[o["id"].get<std::string>()] = {o, file};
        for (const Json& c : o.value("children", Json::array())) Walk(c, file);
    }
    // Returns the first component of the type, or null. The pointer leads into the given object,
    // so it is valid only as long as that object is.
    static const Json* Component(const Json& o, const std::string& type) {
        auto list = o.find("components");
        if (list == o.end()) return nullptr;
        for (const Json& c : *list)
            if (c.value("type", "") == type) return &c;
        return nullptr;
    }
    // Only fixed-size rectangles (both anchors at one point) have their size in the data alone.
    static bool Place(const Object& o, const Json& text, Placed& p) {
        // Sets everything in `p` but the text, which the caller adds. When the result is false,
        // `p` is unchanged and the caller skips the text.
        const Json* rt = Component(o.object, "RectTransform");
        if (!rt || !rt->contains("sizeDelta")) return false;
        if (rt->value("anchorMin", Json::array({0.5, 0.5})) != rt->value("anchorMax", Json::array({0.5, 0.5})))
            return false;
        p.where = o.file + " " + o.object.value("name", "?");
        p.fontSize = text.value("fontSize", 14);
        p.width = (*rt)["sizeDelta"][0].get<float>();
        p.height = (*rt)["sizeDelta"][1].get<float>();
        return true;
    }
    std::map<std::string, Object> byId_;
};

TEST(GameTexts, EveryWrappedTextFitsItsRectangle) {
    if (engine::Font::DefaultFile().empty()) GTEST_SKIP() << "fonts-wqy-microhei is not installed";
    engine::Log::SetEcho(false);
    engine::Engine engine({.headless = true});
    engine::Ref<engine::Font> font = engine::Font::Default();
    ASSERT_TRUE(font && font->AtSize(30));
    GameScenes scenes({"scenes/Boot.json", "scenes/MainInterface.json", "scenes/SampleScene.json"});
    std::vector<Placed> texts = scenes.Texts();
    // With no texts the loop below would pass without checking anything.
    ASSERT_GT(texts.size(), 20u) << "the scenes' texts were not found";
    int roles = 0, multiLine = 0;
    for (const Placed& t : texts) {
        if (t.where.find(" role ") != std::string::npos) ++roles;
        // The interfaces are laid out for 1920 x 1080; the window and the screenshots scale them.
        for (float scale : {1.0f, 2.0f / 3.0f, 1024.0f / 1920.0f, 0.5f}) {
            SCOPED_TRACE(t.where + " at scale " + std::to_string(scale) + ": " + t.text);
            // The font size is rounded and the width cut down to whole pixels: size 14 in a width
            // of 350 at scale 1024 / 1920 becomes 7 px (from 7.47) in 186 pixels (from 186.67).
            int px = static_cast<int>(std::lround(t.fontSize * scale));
            float width = std::floor(t.width * scale);
            std::vector<std::string> lines = font->BreakLines(px, t.text, width);
            for (size_t i = 0; i < lines.size(); ++i) {
                EXPECT_LE(font->LineWidth(px, lines[i]), width) << "line " << i << ": " << lines[i];
                // The first line starts where the text itself starts, which is not the breaker's
                // choice, so only later lines are checked. The same holds below for the end of the
                // last line.
                if (i > 0 && !lines[i].empty()) {
                    EXPECT_FALSE(engine::LineBreaker::IsClosing(First(lines[i]))) << "line " << i << ": " << lines[i];
                }
                if (i + 1 < lines.size() && !lines[i].empty()) {
                    EXPECT_FALSE(engine::LineBreaker::IsOpening(Last(lines[i]))) << "line " << i << ": " << lines[i];
                }
            }
            // A single line is as tall as its font says; wrapped lines must fit the height too.
            if (lines.size() > 1) {
                EXPECT_LE(static_cast<float>(lines.size() * font->LineHeight(px)), std::ceil(t.height * scale))
                    << lines.size() << " lines";
            }
            // Counted at one scale only, so that a text adds at most one and not four.
            if (scale == 1.0f && lines.size() > 1) ++multiLine;
        }
    }
    EXPECT_EQ(roles, 12) << "six roles, two texts each";
    EXPECT_GT(multiLine, 6) << "the role details and the explanation wrap";
}

}  // namespace
