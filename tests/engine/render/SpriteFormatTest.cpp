// Pictures in other formats than PNG, the game's only one: refused from their header before a byte is
// decoded, however large a size the header claims, with one error naming the file, the format and the
// claimed size, and the magenta stand-in drawn in their place.
#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "DrawTestSupport.h"
#include "engine/render/Sprite.h"

using namespace engine;
using namespace drawtest;

namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& f) {
    std::ifstream in(f, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void Put(std::string& bytes, size_t at, uint32_t v, int n, bool big) {
    for (int i = 0; i < n; ++i) bytes[at + static_cast<size_t>(i)] = static_cast<char>(v >> (8 * (big ? n - 1 - i : i)));
}

SDL_Surface* Small() {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 24, SDL_PIXELFORMAT_RGB24);
    SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 200, 100, 50));
    return s;
}

// Real small pictures written by SDL, then given a header that claims `w` x `h` pixels.
std::string Jpeg(uint32_t w, uint32_t h) {
    const fs::path f = fs::path(::testing::TempDir()) / ("quorvel_small_" + std::to_string(::getpid()) + ".jpg");
    SDL_Surface* s = Small();
    IMG_SaveJPG(s, f.string().c_str(), 90);
    SDL_FreeSurface(s);
    std::string b = Read(f);
    fs::remove(f);
    const size_t sof = b.find("\xFF\xC0");
    if (sof == std::string::npos) return {};
    Put(b, sof + 5, h, 2, true);
    Put(b, sof + 7, w, 2, true);
    return b;
}

std::string Bmp(int32_t w, int32_t h) {
    const fs::path f = fs::path(::testing::TempDir()) / ("quorvel_small_" + std::to_string(::getpid()) + ".bmp");
    SDL_Surface* s = Small();
    SDL_SaveBMP(s, f.string().c_str());
    SDL_FreeSurface(s);
    std::string b = Read(f);
    fs::remove(f);
    Put(b, 18, static_cast<uint32_t>(w), 4, false);
    Put(b, 22, static_cast<uint32_t>(h), 4, false);
    return b;
}

// A whole 1 x 1 GIF: header, screen descriptor, colour table, image descriptor, data, end.
std::string Gif(uint16_t w, uint16_t h) {
    std::string b("GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\x00\x00\x00\x00\x00"
                  ",\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00;",
                  35);
    Put(b, 6, w, 2, false);
    Put(b, 8, h, 2, false);
    Put(b, 23, w, 2, false);
    Put(b, 25, h, 2, false);
    return b;
}

std::string Qoi(uint32_t w, uint32_t h) {
    std::string b("qoif\0\0\0\0\0\0\0\0\x04\x00", 14);
    Put(b, 4, w, 4, true);
    Put(b, 8, h, 4, true);
    return b + std::string(7, '\0') + "\x01";
}

class SpriteFormats : public DrawTest {
protected:
    void SetUp() override {
        DrawTest::SetUp();
        dir_ = fs::temp_directory_path() / ("quorvel_sprite_formats_" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
};

TEST_F(SpriteFormats, AnyOtherFormatIsRefusedFromItsHeaderWithAStandIn) {
    struct Case {
        const char* name;  // saved under a PNG's name, as a designer's export may be
        std::string bytes;
        const char* said;
    } cases[] = {
        {"Jpeg.png", Jpeg(60000, 60000), "it is a JPEG picture claiming 60000 x 60000 pixels"},
        {"Bmp.png", Bmp(30000, 30000), "it is a BMP picture claiming 30000 x 30000 pixels"},
        {"BmpTopDown.png", Bmp(30000, -30000), "it is a BMP picture claiming 30000 x 30000 pixels"},
        {"Gif.png", Gif(65535, 65535), "it is a GIF picture claiming 65535 x 65535 pixels"},
        {"Qoi.png", Qoi(50000, 50000), "it is a QOI picture claiming 50000 x 50000 pixels"},
        {"Pnm.png", "P6\n# made by hand\n60000 60000\n255\n" + std::string(64, '\x7f'),
         "it is a PNM picture claiming 60000 x 60000 pixels"},
        // A real small picture of another format is refused too: the game reads PNG only.
        {"SmallBmp.bmp", Bmp(8, 8), "it is a BMP picture claiming 8 x 8 pixels"},
        {"SmallGif.gif", Gif(1, 1), "it is a GIF picture claiming 1 x 1 pixels"},
        {"Text.png", "not a picture at all", "it is not a PNG picture"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.bytes.empty());
        const std::string file = (dir_ / c.name).string();
        std::ofstream(file, std::ios::binary) << c.bytes;
        LogCapture caught;
        Ref<Sprite> s = Assets::Load<Sprite>(file);
        ASSERT_TRUE(s);
        EXPECT_TRUE(s->placeholder);
        EXPECT_EQ(s->PixelWidth(), 100);
        EXPECT_EQ(caught.Count(LogLevel::Error), 1);
        EXPECT_TRUE(caught.Contains(file));
        EXPECT_TRUE(caught.Contains(c.said));
        EXPECT_TRUE(caught.Contains("only PNG pictures are read") || std::string(c.name) == "Text.png");
        EXPECT_TRUE(caught.Contains("magenta stand-in"));
    }
}

}  // namespace
