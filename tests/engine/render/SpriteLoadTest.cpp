// Loading sprites: the game's own generated sprites with the settings the generator wrote for
// them, the sidecar's checks, and pictures too large to draw refused before they are decoded.
#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "DrawTestSupport.h"
#include "engine/render/Sprite.h"

using namespace engine;
using namespace drawtest;

namespace {

namespace fs = std::filesystem;

/// A scratch folder of pictures, removed with the test.
class SpriteFiles : public DrawTest {
protected:
    void SetUp() override {
        DrawTest::SetUp();
        dir_ = fs::temp_directory_path() / ("quorvel_sprite_load_" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override {
        Sprite::SetTextureLimit(0);
        fs::remove_all(dir_);
    }
    /// A real w x h PNG, white.
    std::string WritePng(const std::string& name, int w, int h) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 255, 255, 255, 255));
        const std::string file = (dir_ / name).string();
        IMG_SavePNG(s, file.c_str());
        SDL_FreeSurface(s);
        return file;
    }
    /// Only the signature and header chunk of a PNG claiming `w` x `h` pixels, no picture data.
    std::string WriteHeaderOnly(const std::string& name, uint32_t w, uint32_t h) {
        const std::string file = (dir_ / name).string();
        std::ofstream out(file, std::ios::binary);
        const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
        out.write(reinterpret_cast<const char*>(signature), 8);
        auto big = [&](uint32_t v) {
            const char b[4] = {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
                               static_cast<char>(v)};
            out.write(b, 4);
        };
        big(13);
        out.write("IHDR", 4);
        big(w);
        big(h);
        const char rest[5] = {8, 6, 0, 0, 0};  // 8-bit RGBA, no interlace
        out.write(rest, 5);
        big(0);  // checksum: never reached
        return file;
    }
    void WriteText(const std::string& name, const std::string& text) { std::ofstream(dir_ / name) << text; }

    fs::path dir_;
};

TEST_F(SpriteFiles, TooLargeAPictureIsRefusedFromItsHeaderWithAStandIn) {
    struct Case {
        const char* name;
        uint32_t w, h;
        const char* said;
    } cases[] = {
        {"huge.png", 20000, 20000, "20000 x 20000 pixels, above the 8192 x 8192 limit"},
        {"wide.png", 8193, 16, "8193 x 16 pixels"},
        {"tall.png", 1, 4000000000u, "1 x 4000000000 pixels"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture caught;
        const std::string file = WriteHeaderOnly(c.name, c.w, c.h);
        std::string error;
        EXPECT_EQ(Sprite::LoadFile(file, c.name, error), nullptr);
        EXPECT_NE(error.find(c.said), std::string::npos) << error;

        // Through the asset store: one error naming the file and its size, and the magenta stand-in.
        Ref<Sprite> s = Assets::Load<Sprite>(file);
        ASSERT_TRUE(s);
        EXPECT_TRUE(s->placeholder);
        EXPECT_EQ(s->PixelWidth(), 100);
        EXPECT_EQ(caught.Count(LogLevel::Error), 1);
        EXPECT_TRUE(caught.Contains(c.name));
        EXPECT_TRUE(caught.Contains(c.said));
    }
}

TEST_F(SpriteFiles, APictureAtTheLimitLoadsAndTheRenderersTextureLimitIsKept) {
    EXPECT_EQ(Sprite::MaxSide(), Sprite::kMaxSide);  // the offscreen renderer sets no limit of its own
    std::string error;
    EXPECT_NE(Sprite::LoadFile(WritePng("edge.png", 8192, 1), "edge.png", error), nullptr) << error;

    Sprite::SetTextureLimit(64);
    EXPECT_EQ(Sprite::MaxSide(), 64);
    EXPECT_NE(Sprite::LoadFile(WritePng("fits.png", 64, 64), "fits.png", error), nullptr) << error;
    EXPECT_EQ(Sprite::LoadFile(WritePng("over.png", 65, 8), "over.png", error), nullptr);
    EXPECT_NE(error.find("65 x 8 pixels, above the 64 x 64 limit"), std::string::npos) << error;
    Sprite::SetTextureLimit(100000);
    EXPECT_EQ(Sprite::MaxSide(), Sprite::kMaxSide);
}

TEST_F(SpriteFiles, SidecarSizeMustBeThePicturesAndBorderIsRead) {
    struct Case {
        const char* settings;
        float pixelsPerUnit;  // 100: the defaults after an error
        const char* error;    // "" for none
    } cases[] = {
        {R"({"pixelsPerUnit": 32, "pivot": [0.5, 0.5], "size": [32, 16], "border": [4, 4, 4, 4]})", 32, ""},
        {R"({"pixelsPerUnit": 32, "size": [64, 16]})", 100, "the picture is 32 x 16 pixels"},
        {R"({"pixelsPerUnit": 32, "size": 32})", 100, "expected [width, height]"},
        {R"({"pixelsPerUnit": 32, "border": [4, 4, 4]})", 100, "expected [left, bottom, right, top]"},
        {R"({"pixelsPerUnit": 32, "border": [4, -1, 4, 4]})", 100, "must not be negative"},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.settings);
        LogCapture caught;
        const std::string name = "framed" + std::to_string(n++) + ".png";
        const std::string file = WritePng(name, 32, 16);
        WriteText(name + ".json", c.settings);
        std::string error;
        auto s = Sprite::LoadFile(file, name, error);
        ASSERT_NE(s, nullptr) << error;
        EXPECT_EQ(s->pixelsPerUnit, c.pixelsPerUnit);
        if (*c.error) {
            EXPECT_EQ(caught.Count(LogLevel::Error), 1);
            EXPECT_TRUE(caught.Contains(name + ".json"));
            EXPECT_TRUE(caught.Contains(c.error));
        } else {
            EXPECT_EQ(caught.Count(LogLevel::Error), 0);
        }
    }
}

// The game's own sprites, as the build generated them: each loads with the settings its recipe
// gives, so its world size is its pixels over its pixels per unit.
TEST(GeneratedSpriteSettings, EverySpriteInTheRecipesHasItsRecipesSizeInTheWorld) {
    Log::SetEcho(false);
    LogCapture log;
    Engine engine({.headless = true, .screenWidth = 64, .screenHeight = 64});
    std::ifstream in(fs::path(QUORVEL_ASSET_DIR) / "recipes" / "sprites.json");
    ASSERT_TRUE(in);
    const auto recipe = nlohmann::json::parse(in);
    int checked = 0, notAtHundred = 0;
    for (auto& r : recipe["sprites"]) {
        const std::string name = r["name"];
        SCOPED_TRACE(name);
        const float w = r["size"][0], h = r["size"][1];
        const float ppu = r.value("pixelsPerUnit", 100.0f);
        const auto pivot = r.value("pivot", std::vector<float>{0.5f, 0.5f});
        Ref<Sprite> s = Assets::Load<Sprite>("sprites/" + name + ".png");
        ASSERT_TRUE(s);
        EXPECT_FALSE(s->placeholder);
        EXPECT_EQ(s->PixelWidth(), w);
        EXPECT_EQ(s->PixelHeight(), h);
        EXPECT_EQ(s->pixelsPerUnit, ppu);
        EXPECT_FLOAT_EQ(s->Size().x, w / ppu);
        EXPECT_FLOAT_EQ(s->Size().y, h / ppu);
        EXPECT_FLOAT_EQ(s->pivot.x, pivot[0]);
        EXPECT_FLOAT_EQ(s->pivot.y, pivot[1]);
        ++checked;
        notAtHundred += ppu != 100;
    }
    EXPECT_GT(checked, 40);
    EXPECT_GT(notAtHundred, 0) << "the check means something only for sprites whose settings differ from the default";
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

}  // namespace
