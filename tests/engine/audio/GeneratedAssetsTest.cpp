// The build writes the game's sprites, sounds, character set and font into the generated folder;
// these tests open every one of them the way the game will.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sndfile.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

#include "engine/audio/AudioClip.h"
#include "engine/runtime/Engine.h"
#include "engine/data/Assets.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// Expected names, sizes and lengths are read from `recipes`, while the files being opened come
// from `generated`, so each test sets the build's output against its source description.
const fs::path generated = QUORVEL_GENERATED_DIR;
const fs::path recipes = fs::path(QUORVEL_ASSET_DIR) / "recipes";

// A file that does not open is reported with its path by EXPECT, because ASSERT cannot be used in
// a function that returns a value. Parsing then goes on with no input and throws, which ends the
// calling test as a failure.
Json ReadJson(const fs::path& file) {
    std::ifstream in(file);
    EXPECT_TRUE(in) << file;
    return Json::parse(in);
}

TEST(GeneratedSprites, EverySpriteTheGameShowsIsInTheRecipes) {
    // This list is kept by hand: a recipe that is removed or renamed fails here, but a new sprite
    // is not noticed until its name is added.
    const char* needed[] = {"Ball", "BlueBall", "Enemy0", "Enemy1", "Enemy2", "Enemy3", "Enemy4", "Enemy5",
                            "Wall", "Floor", "KillEffect", "CollisionEffect", "Starspark", "GuardianOrb",
                            "GiantBullet", "FreezeCircle", "EnemyBullet", "Panel", "ButtonGreen", "SkillGuardian",
                            "SkillPotion", "SkillFreeze", "HpSegment", "Pointer", "StickBase", "StickKnob", "Particle"};
    std::set<std::string> names;
    const Json recipe = ReadJson(recipes / "sprites.json");
    for (auto& s : recipe["sprites"]) names.insert(s["name"].get<std::string>());
    for (const char* n : needed) EXPECT_TRUE(names.count(n)) << n;
}

TEST(GeneratedSprites, EveryPngOpensAtItsSizeAndShowsSomething) {
    // Takes a copy of the array, since the parsed document is a temporary that is gone at the end
    // of this statement.
    const Json list = ReadJson(recipes / "sprites.json")["sprites"];
    // With an empty list the loop below would check nothing and the test would pass.
    ASSERT_FALSE(list.empty());
    for (auto& s : list) {
        const std::string name = s["name"];
        SCOPED_TRACE(name);
        const fs::path png = generated / "sprites" / (name + ".png");
        SDL_Surface* loaded = IMG_Load(png.c_str());
        ASSERT_NE(loaded, nullptr) << png << ": " << IMG_GetError();
        // RGBA32 puts the bytes in memory as R, G, B, A on any byte order, so alpha is at offset 3
        // below whatever format the PNG was stored in.
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        ASSERT_NE(rgba, nullptr);
        EXPECT_EQ(rgba->w, s["size"][0].get<int>());
        EXPECT_EQ(rgba->h, s["size"][1].get<int>());
        long painted = 0;
        for (int y = 0; y < rgba->h; ++y) {
            // Rows lie `pitch` bytes apart, which can be more than four times the width when rows
            // are padded.
            const Uint8* row = static_cast<const Uint8*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch;
            // A pixel counts only when its alpha is above 16 of 255, so a picture of nearly
            // invisible pixels still fails as empty.
            for (int x = 0; x < rgba->w; ++x) painted += row[x * 4 + 3] > 16;
        }
        SDL_FreeSurface(rgba);
        EXPECT_GT(painted, 0) << "the picture is empty";

        const Json side = ReadJson(generated / "sprites" / (name + ".png.json"));
        EXPECT_GT(side["pixelsPerUnit"].get<double>(), 0);
        EXPECT_EQ(side["pivot"].size(), 2u);
    }
}

/// Expected length of a generated sound in seconds, from its recipe.
struct SoundCase {
    std::string name;
    double seconds;
    // Chooses the length limits in the WAV test: 20 to 60 seconds for music, at most 3 for an
    // effect.
    bool music;
};

std::vector<SoundCase> SoundCases() {
    std::vector<SoundCase> out;
    const Json effects = ReadJson(recipes / "effects.json"), music = ReadJson(recipes / "music.json");
    for (auto& e : effects["effects"]) out.push_back({e["name"], e["length"], false});
    for (auto& t : music["tracks"]) {
        // Tracks give no length, so it is worked out from the beats. 16 bars with the default 4
        // beats are 64 beats, and at 120 bpm that is 64 * 60 / 120 = 32 seconds.
        const double beats = t["bars"].get<double>() * t.value("beatsPerBar", 4.0);
        out.push_back({t["name"], beats * 60.0 / t["bpm"].get<double>(), true});
    }
    return out;
}

TEST(GeneratedSounds, EveryNamedEffectAndMusicHasARecipe) {
    std::set<std::string> names;
    for (auto& c : SoundCases()) names.insert(c.name);
    for (const char* n : {"MainButton", "EnemyHit", "PlayerHit", "WallHit", "BossHit", "GameWin", "MainInterface",
                          "Theme", "Theme1", "Theme2", "BossBgm"})
        EXPECT_TRUE(names.count(n)) << n;
}

TEST(GeneratedSounds, EveryWavHasItsLengthAndNeverSitsAtFullScale) {
    for (const SoundCase& c : SoundCases()) {
        SCOPED_TRACE(c.name);
        const fs::path wav = generated / "audio" / (c.name + ".wav");
        // libsndfile wants the format field to be zero when a file is opened for reading, hence
        // the empty braces.
        SF_INFO info{};
        SNDFILE* sf = sf_open(wav.c_str(), SFM_READ, &info);
        ASSERT_NE(sf, nullptr) << wav << ": " << sf_strerror(nullptr);
        // The buffer holds frames times channels, but sf_readf_short takes and returns a number of
        // frames, so its result is compared with `info.frames` and not with the buffer's size.
        std::vector<short> pcm(static_cast<size_t>(info.frames) * info.channels);
        const sf_count_t read = sf_readf_short(sf, pcm.data(), info.frames);
        sf_close(sf);
        ASSERT_EQ(read, info.frames);
        // The length must match to the frame: 1.5 seconds at 44100 Hz must be 66150 frames.
        EXPECT_EQ(info.frames, std::llround(c.seconds * info.samplerate));
        if (c.music) {
            EXPECT_GE(c.seconds, 20.0);
            EXPECT_LE(c.seconds, 60.0);
        } else {
            EXPECT_LE(c.seconds, 3.0);  // effects stay short
        }
        int fullScale = 0, peak = 0;
        for (short s : pcm) {
            // Widened to int first, because the absolute value of -32768 is 32768, which a short
            // cannot hold.
            const int a = std::abs(static_cast<int>(s));
            peak = std::max(peak, a);
            fullScale += a >= 32767;
        }
        EXPECT_LE(fullScale, 3) << "clipped";
        // The integer division gives 3276, so the loudest sample must reach at least 3277, about a
        // tenth of full scale.
        EXPECT_GT(peak, 32768 / 10) << "nearly silent";
    }
}

TEST(GeneratedSounds, EveryWavLoadsAsAClipNamedAfterIt) {
    engine::Engine engine;
    for (const SoundCase& c : SoundCases()) {
        SCOPED_TRACE(c.name);
        auto clip = engine::Assets::Load<engine::AudioClip>("audio/" + c.name + ".wav");
        ASSERT_TRUE(clip);
        EXPECT_FALSE(clip->placeholder);
        EXPECT_EQ(clip->name, c.name);
        // The tolerance leaves room for lengths rounded to a whole frame, which at 8000 Hz shifts
        // them by at most 0.0000625 seconds.
        EXPECT_NEAR(clip->length(), c.seconds, 0.001);
    }
}

/// Code points of UTF-8 text; fails the test on a broken sequence.
std::u32string Decode(const std::string& s) {
    std::u32string out;
    for (size_t i = 0; i < s.size();) {
        const unsigned char b = static_cast<unsigned char>(s[i]);
        // The top bits of the first byte tell how many bytes follow: 0xE7 >> 4 is 0xE, so two. A
        // byte that cannot start a sequence, such as 0x84, gives -1.
        const int extra = b < 0x80 ? 0 : (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xE ? 2 : (b >> 3) == 0x1E ? 3 : -1;
        // The negative case is tested first, so -1 never enters the unsigned sum. A sequence must
        // end inside the text: a three-byte one starting at byte 4 of 6 gives 6 >= 6 and is
        // refused.
        if (extra < 0 || i + extra >= s.size() + (extra == 0)) {
            ADD_FAILURE() << "broken UTF-8 at byte " << i;
            return out;
        }
        // The mask keeps the first byte's payload bits: 0x1F, 0x0F or 0x07 for one, two or three
        // following bytes. For E7 9A 84 the value goes 0x7, 0x1DA, 0x7684.
        char32_t c = extra == 0 ? b : (b & (0x3F >> extra));
        for (int k = 1; k <= extra; ++k) c = (c << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out += c;
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

TEST(GeneratedText, TheCharacterSetHoldsTheCommonChineseCharactersPunctuationAndEnglish) {
    engine::Engine engine;
    auto text = engine::Assets::LoadText("3500汉字+符号+英文字符集");
    ASSERT_TRUE(text);
    const std::u32string chars = Decode(text->text);
    std::set<char32_t> all(chars.begin(), chars.end()), chinese;
    for (char32_t c : chars)
        if (c >= 0x4E00 && c <= 0x9FFF) chinese.insert(c);
    // Counted from a set, so a repeated character adds nothing towards the 3500.
    EXPECT_GE(chinese.size(), 3500u);
    for (char32_t c : std::u32string(U"的一是了我不人在他有这个上们来到时大地为子中你说生国年着就那和要她出也得里后自以会"))
        EXPECT_TRUE(all.count(c)) << "missing a very common character U+" << std::hex << static_cast<unsigned>(c);
    for (char32_t c : std::u32string(U"，。、；：？！“”‘’（）《》…—"))
        EXPECT_TRUE(all.count(c)) << "missing punctuation U+" << std::hex << static_cast<unsigned>(c);
    // Runs from '!' to '~', leaving out the space and the delete character.
    for (char32_t c = 0x21; c < 0x7F; ++c) EXPECT_TRUE(all.count(c)) << "missing ASCII " << static_cast<char>(c);
}

TEST(GeneratedFont, TheChineseFontIsInstalledWithTheAssetsWhereverItWasFound) {
    std::string source = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
    if (const char* env = std::getenv("QUORVEL_FONT"); env && *env) source = env;
    // Without a source font there is nothing to compare the installed copy with, so the test is
    // skipped, not failed.
    if (!fs::is_regular_file(source)) GTEST_SKIP() << "no wqy-microhei font on this machine";
    const fs::path copy = generated / "fonts" / "wqy-microhei.ttc";
    ASSERT_TRUE(fs::is_regular_file(copy));
    EXPECT_EQ(fs::file_size(copy), fs::file_size(source));
}

}  // namespace
