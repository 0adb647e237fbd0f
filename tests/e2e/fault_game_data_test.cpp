// The game run on broken copies of its own data: quorvel-sim from the boot scene with one file
// shadowed (through --assets, searched first) or one outside file broken, and a click on the start
// button. Each kind of bad input gives a clear error naming the file and the place, then a clean stop
// or a visible placeholder with the game going on; never a crash (under the sanitizers, never a report).
#include <unistd.h>

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void Write(const fs::path& file, const std::string& bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

/// The game's own copy of a file: generated first, as the game resolves it, then the asset folder,
/// then the source tree (config/store.json).
std::string Original(const std::string& asset) {
    const fs::path dirs[] = {QUORVEL_GENERATED_DIR, QUORVEL_ASSET_DIR, fs::path(QUORVEL_ASSET_DIR) / ".."};
    for (const fs::path& dir : dirs)
        if (fs::exists(dir / asset)) return Read(dir / asset);
    return {};
}

using Edit = std::function<std::string(const std::string& original)>;

Edit Truncated() {
    return [](const std::string& s) { return s.substr(0, s.size() / 2); };
}
Edit Replaced(std::string what, std::string with) {
    return [=](std::string s) {
        auto at = s.find(what);
        if (at != std::string::npos) s.replace(at, what.size(), with);
        return s;
    };
}
Edit Bytes(std::string bytes) {
    return [=](const std::string&) { return bytes; };
}
// `n` nested arrays around 1: a value that a recursive copy, dump or walk cannot survive.
std::string DeepArrays(int n) { return std::string(static_cast<size_t>(n), '[') + "1" + std::string(static_cast<size_t>(n), ']'); }
// An object nested `n` deep through "children".
std::string DeepChildren(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += "{\"name\": \"Deep\", \"children\": [";
    s += "{\"name\": \"Bottom\"}";
    for (int i = 0; i < n; ++i) s += "]}";
    return s;
}

// The store's sign-in and play-time check open the menu after about 1.1 s.
constexpr const char* kStartClick = "{\"t\":2.5,\"click\":{\"object\":\"StartButton\"}}\n";

struct Fault {
    const char* name;
    const char* file;  // asset path shadowed with the edited copy
    Edit edit;
    const char* args;  // further options; {dir} is the case's folder
    const char* env;   // environment for the run; {dir} as above
    int status;
    std::vector<std::string> mentions;  // all in the one error line about the fault
    int errors;                         // error lines in the whole run; -1: not counted
    const char* lastScene;              // the scene the run ends in ("" when none loaded)
    std::vector<std::string> notice = {};  // all in one notice shown on screen; empty: none shown
    const char* input = kStartClick;    // the replayed input
};

void PrintTo(const Fault& f, std::ostream* os) { *os << f.name; }

std::string WithDir(std::string s, const std::string& dir) {
    for (auto at = s.find("{dir}"); at != std::string::npos; at = s.find("{dir}")) s.replace(at, 5, dir);
    return s;
}

struct SimRun {
    int status = -1;
    bool signalled = false;
    std::string output;
    std::vector<std::string> errors;
    std::vector<std::string> scenes;
    std::vector<std::string> notices;
};

fs::path CaseDir(const Fault& f) {
    return fs::path(::testing::TempDir()) / ("quorvel_fault_" + std::string(f.name) + "_" + std::to_string(::getpid()));
}

SimRun RunSim(const Fault& f) {
    const fs::path dir = CaseDir(f);
    fs::remove_all(dir);
    fs::create_directories(dir / "assets");
    if (f.file) Write(dir / "assets" / f.file, f.edit(Original(f.file)));
    Write(dir / "input.jsonl", f.input);
    Write(dir / "broken.ttc", "not a font");
    const std::string trace = (dir / "trace.jsonl").string(), out = (dir / "out.txt").string();
    std::string cmd = WithDir(f.env, dir.string()) + " " + QUORVEL_SIM + " --assets " + (dir / "assets").string() +
                      " --duration 6 --input " + (dir / "input.jsonl").string() + " --trace " + trace + " " +
                      WithDir(f.args, dir.string()) + " > " + out + " 2>&1";
    SimRun r;
    int status = std::system(cmd.c_str());
    r.signalled = WIFSIGNALED(status);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.output = Read(out);
    std::ifstream in(trace);
    for (std::string line; std::getline(in, line);) {
        auto j = nlohmann::json::parse(line);
        if (j["event"] == "scene") r.scenes.push_back(j["name"]);
        if (j["event"] == "log" && j["level"] == "error") r.errors.push_back(j["text"]);
        if (j["event"] == "notice") r.notices.push_back(j["text"]);
    }
    return r;
}

class GameDataFault : public ::testing::TestWithParam<Fault> {};

TEST_P(GameDataFault, NamesTheFileAndThePlaceAndNeverCrashes) {
    const Fault& f = GetParam();
    if (f.file) {
        ASSERT_FALSE(Original(f.file).empty()) << "the game has no " << f.file << " to break";
    }
    SimRun r = RunSim(f);
    ASSERT_FALSE(r.signalled) << r.output;
    EXPECT_EQ(r.output.find("Sanitizer"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("runtime error"), std::string::npos) << r.output;
    EXPECT_EQ(r.status, f.status) << r.output;

    auto namedIn = [&](const std::vector<std::string>& lines, const std::vector<std::string>& marks) {
        for (const auto& e : lines) {
            bool all = true;
            for (const auto& m : marks) all = all && e.find(WithDir(m, CaseDir(f).string())) != std::string::npos;
            if (all) return true;
        }
        return marks.empty();
    };
    std::string errors, notices;
    for (const auto& e : r.errors) errors += "\n  " + e;
    for (const auto& n : r.notices) notices += "\n  " + n;
    EXPECT_TRUE(namedIn(r.errors, f.mentions)) << "no error line names all of the fault's marks; errors:" << errors;
    if (f.notice.empty()) {
        EXPECT_TRUE(r.notices.empty()) << "notices:" << notices;
    } else {
        EXPECT_TRUE(namedIn(r.notices, f.notice)) << "no notice names all of the fault's marks; notices:" << notices;
    }
    if (f.errors >= 0) {
        EXPECT_EQ(static_cast<int>(r.errors.size()), f.errors) << errors;
    }
    EXPECT_EQ(r.scenes.empty() ? "" : r.scenes.back(), f.lastScene);
    if (std::string(f.args).find("--screenshot") != std::string::npos) {
        EXPECT_TRUE(fs::exists(CaseDir(f) / "menu.png")) << "the picture was not drawn";
    }
}

const std::string kBrokenPicture = "not a picture";
const std::string kBrokenSound = "RIFF\x10\x00\x00\x00WAVEjunk";

INSTANTIATE_TEST_SUITE_P(
    Kinds, GameDataFault,
    ::testing::Values(
        // Scenes: the first one broken stops the run with status 2. A later one shows a notice, keeps
        // the boot scene or starts the scene the player came from afresh, and the run ends with status 2.
        Fault{"TruncatedBootScene", "scenes/Boot.json", Truncated(), "", "", 2,
              {"scenes/Boot.json", "not valid JSON", "parse error at line"}, 1, ""},
        Fault{"TruncatedMenuScene", "scenes/MainInterface.json", Truncated(), "", "", 2,
              {"scenes/MainInterface.json", "not valid JSON", "parse error at line"}, 2, "Boot",
              {"scenes/MainInterface.json", "parse error at line"}},
        Fault{"TruncatedGameScenePart", "scenes/SampleScene/combat.json", Truncated(), "", "", 2,
              {"scenes/SampleScene.json", "scenes/SampleScene/combat.json", "parse error at line"}, 1,
              "MainInterface", {"scenes/SampleScene.json", "scenes/SampleScene/combat.json", "parse error at line"}},
        Fault{"SceneIncludesItself", "scenes/SampleScene.json",
              Replaced("\"scenes/SampleScene/skills.json\"]", "\"scenes/SampleScene/skills.json\", \"scenes/SampleScene.json\"]"),
              "", "", 2, {"includes form a cycle: scenes/SampleScene.json -> scenes/SampleScene.json"}, 1,
              "MainInterface", {"scenes/SampleScene.json -> scenes/SampleScene.json"}},
        Fault{"ScenePartIncludesTheScene", "scenes/SampleScene/combat.json",
              Replaced("\"objects\"", "\"include\": [\"scenes/SampleScene.json\"], \"objects\""), "", "", 2,
              {"includes form a cycle: scenes/SampleScene.json -> scenes/SampleScene/combat.json -> "
               "scenes/SampleScene.json"},
              1, "MainInterface", {"scenes/SampleScene.json -> scenes/SampleScene/combat.json -> scenes/SampleScene.json"}},
        // Deep nesting is refused before anything walks it, naming the file, the line and the column.
        Fault{"DeepChildrenInScenePart", "scenes/SampleScene/combat.json",
              Replaced("\"objects\": [", "\"objects\": [" + DeepChildren(20000) + ","), "", "", 2,
              {"scenes/SampleScene/combat.json", "nested deeper than 256 levels at line 3, column"}, 1, "MainInterface",
              {"scenes/SampleScene/combat.json", "nested deeper than 256 levels"}},
        Fault{"DeepIdInTemplate", "templates/enemies/Enemy0.json", Replaced("{", "{\"id\": " + DeepArrays(50000) + ","),
              "", "", 2, {"templates/enemies/Enemy0.json", "nested deeper than 256 levels at line 1, column 263"}, 1,
              "MainInterface", {"templates/enemies/Enemy0.json", "nested deeper than 256 levels"}},
        Fault{"DeepRefInScenePart", "scenes/SampleScene/core.json",
              Replaced("\"ref\": \"core.ball.fireball\"", "\"ref\": " + DeepArrays(50000)), "", "", 2,
              {"scenes/SampleScene/core.json", "nested deeper than 256 levels at line"}, 1, "MainInterface",
              {"scenes/SampleScene/core.json", "nested deeper than 256 levels"}},
        // Templates: the scene that uses one does not load; the error names both files and the places.
        Fault{"TruncatedTemplate", "templates/enemies/Enemy0.json", Truncated(), "", "", 2,
              {"scenes/SampleScene.json", "field 'template'", "templates/enemies/Enemy0.json", "parse error at line"},
              1, "MainInterface", {"templates/enemies/Enemy0.json", "parse error at line"}},
        Fault{"TruncatedTemplateAt20Fps", "templates/enemies/Enemy0.json", Truncated(), "--frame-dt 0.05", "", 2,
              {"scenes/SampleScene.json", "templates/enemies/Enemy0.json"}, 1, "MainInterface",
              {"templates/enemies/Enemy0.json", "parse error at line"}},
        Fault{"WrongFieldInTemplate", "templates/enemies/Enemy0.json",
              Replaced("\"sortingOrder\": 5", "\"sortingOrder\": \"five\""), "", "", 2,
              {"templates/enemies/Enemy0.json", "field 'SpriteRenderer.sortingOrder'", "expected an integer"}, 1,
              "MainInterface", {"templates/enemies/Enemy0.json", "field 'SpriteRenderer.sortingOrder'"}},
        // Sprites, sounds and fonts: a placeholder (magenta, silence, the built-in font) and the game goes
        // on; the one error line names the asset and the file, object and field that refer to it.
        Fault{"MissingSprite", "scenes/SampleScene/core.json", Replaced("sprites/Ball.png", "sprites/NoSuchBall.png"),
              "", "", 0,
              {"scenes/SampleScene/core.json, object \"core.ball\", field 'SpriteRenderer.sprite'",
               "sprites/NoSuchBall.png", "not found", "magenta"},
              1, "SampleScene"},
        Fault{"BrokenSprite", "sprites/Ball.png", Bytes(kBrokenPicture), "", "", 0,
              {"object \"core.ball\", field 'SpriteRenderer.sprite'", "sprites/Ball.png", "cannot be read", "magenta"}, 1,
              "SampleScene"},
        Fault{"MissingSound", "scenes/SampleScene/core.json", Replaced("audio/Theme.wav", "audio/NoSuchTheme.wav"),
              "", "", 0,
              {"scenes/SampleScene/core.json, object \"core.audio\", field 'AudioManager.", "audio/NoSuchTheme.wav",
               "not found", "silence"},
              1, "SampleScene"},
        Fault{"BrokenSound", "audio/Theme.wav", Bytes(kBrokenSound), "", "", 0,
              {"audio/Theme.wav", "cannot be decoded", "silence"}, 1, "SampleScene"},
        Fault{"MissingFont", "scenes/MainInterface.json",
              Replaced("\"type\": \"Text\"", "\"font\": {\"asset\": \"fonts/NoSuch.ttf\"}, \"type\": \"Text\""), "",
              "", 0, {"scenes/MainInterface.json, object ", "field 'Text.font'", "fonts/NoSuch.ttf", "not found", "built-in font"},
              1, "SampleScene"},
        // The built-in font file itself broken: the menu is drawn (a picture is taken) with the error.
        Fault{"BrokenBuiltInFont", nullptr, nullptr, "--screenshot {dir}/menu.png --at 2",
              "QUORVEL_FONT={dir}/broken.ttc", 0, {"{dir}/broken.ttc", "cannot be opened"}, 1, "SampleScene"},
        // The character-set text resource not text at all: it is shown and drawn, and nothing breaks.
        Fault{"CharacterSetNotUtf8", "text/3500汉字+符号+英文字符集.txt", Bytes("\xff\xfe\x80 \xc3\x28 \xe2\x82"),
              "--screenshot {dir}/menu.png --at 2", "", 0, {}, -1, "SampleScene"},
        // The store settings (read at boot through the asset folders): the error names the file and the
        // line or the key, on screen too, and the game waits on the boot scene without signing in.
        Fault{"TruncatedStoreSettings", "config/store.json", Truncated(), "", "", 0,
              {"config/store.json", "broken JSON at line"}, -1, "Boot", {"config/store.json", "broken JSON at line"}},
        Fault{"WrongStoreSetting", "config/store.json", Replaced("\"mediaId\": 5310427", "\"mediaId\": \"many\""), "",
              "", 0, {"config/store.json", "key 'advert.mediaId'", "must be a whole number"}, -1, "Boot",
              {"config/store.json", "key 'advert.mediaId'", "must be a whole number"}},
        Fault{"MissingStoreSettings", nullptr, nullptr, "--store-config config/nothing.json", "", 0,
              {"config/nothing.json", "not found", "key 'clientId'"}, -1, "Boot",
              {"config/nothing.json", "not found", "key 'clientId'"}},
        // The replayed input: a broken line stops the run at once with status 2, naming the file and the line.
        Fault{"BrokenInputFile", nullptr, nullptr, "", "", 2, {"{dir}/input.jsonl", "line 2", "not valid JSON"}, 1,
              "Boot", {}, "{\"t\":2.5,\"click\":{\"object\":\"StartButton\"}}\n{\"t\":3.0,\"key\":\n"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// The picture with a notice: the scene the player is on is drawn (its title's yellow letters, not
// the wipe's dark cover) with the notice across it: a dark band with a red edge and white text, at
// 80 % of the picture's height. After a failed load that scene is the menu they came from; with
// broken store settings it is the boot scene, which the store never leaves.
class GameDataFaultPicture : public ::testing::TestWithParam<Fault> {};

TEST_P(GameDataFaultPicture, TheSceneIsDrawnWithTheNoticeOverIt) {
    const Fault& f = GetParam();
    SimRun r = RunSim(f);
    ASSERT_EQ(r.status, f.status) << r.output;
    SDL_Surface* loaded = IMG_Load((CaseDir(f) / "picture.png").string().c_str());
    ASSERT_NE(loaded, nullptr) << r.output;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(s, nullptr);
    auto at = [&](int x, int y) {
        const Uint8* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4;
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    int yellow = 0;
    for (int y = 0; y < s->h * 60 / 100; ++y)
        for (int x = 0; x < s->w; ++x) {
            auto [red, green, blue] = at(x, y);
            yellow += red > 200 && green > 150 && blue < 120;
        }
    EXPECT_GT(yellow, 2000) << "the scene's title is not drawn: something still covers the picture";
    // The band: 86 % of the width, centred; its row at 80 % of the height.
    const int row = s->h * 80 / 100, left = (s->w - s->w * 86 / 100) / 2;
    auto edge = at(left + 2, row);
    EXPECT_GT(edge[0], 200);
    EXPECT_LT(edge[1], 110);
    auto inside = at(left + s->h / 60, row);  // between the edge and the text
    EXPECT_LT(inside[0] + inside[1] + inside[2], 3 * 40) << "the band is not dark";
    int white = 0, dark = 0;
    for (int y = row - s->h / 40; y <= row + s->h / 40; ++y)
        for (int x = left + s->w / 20; x < s->w - left; ++x) {
            auto [red, green, blue] = at(x, y);
            white += red > 220 && green > 220 && blue > 220;
            dark += red + green + blue < 3 * 40;
        }
    EXPECT_GT(white, 500) << "no text on the band";
    EXPECT_GT(dark, 5 * white) << "the text does not stand on a dark band";
    SDL_FreeSurface(s);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, GameDataFaultPicture,
    ::testing::Values(Fault{"PictureAfterFailedLoad", "templates/enemies/Enemy0.json", Truncated(),
                            "--screenshot {dir}/picture.png --at 5", "", 2, {}, -1, "MainInterface"},
                      Fault{"PictureWithWrongStoreSetting", "config/store.json",
                            Replaced("\"mediaId\": 5310427", "\"mediaId\": \"many\""),
                            "--screenshot {dir}/picture.png --at 5.5", "", 0, {}, -1, "Boot"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
