/*
 * Resolves font assets to files, opens them through SDL_ttf and measures text with them. The
 * loader registered during static initialisation picks the named file or falls back to the
 * built-in font, trying its candidates in order until one opens. A Font starts with just a file
 * and a path; AtSize opens a face when a size is first needed, and the measuring methods all go
 * through it.
 */
#include "engine/render/Font.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "engine/core/Excerpt.h"
#include "engine/core/Log.h"
#include "engine/data/Assets.h"
#include "engine/data/DataDirs.h"
#include "engine/render/LineBreaker.h"

namespace engine {

namespace {

constexpr const char* kSystemFont = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
// The build's copy of it in the data folder (generated/fonts), which an install carries along.
constexpr const char* kDataFont = "fonts/wqy-microhei.ttc";
constexpr const char* kDefaultPath = "default";

// Kept inside a function so the string is constructed on first use, whatever order static objects
// are set up in.
std::string& SetFile() {
    static std::string file;
    return file;
}

bool IsFile(const std::string& f) {
    // With an error code, a path that cannot be examined counts as no file instead of throwing.
    std::error_code ec;
    return !f.empty() && std::filesystem::is_regular_file(f, ec);
}

bool TextReady() {
    if (TTF_WasInit() || TTF_Init() == 0) return true;
    Log::Error("Text drawing cannot start: {0}", std::string(TTF_GetError()));
    return false;
}

// Why `file` does not open as a font ("" when it does).
std::string OpenProblem(const std::string& file) {
    if (!TextReady()) return "text drawing cannot start";
    // A trial opening only: the face is closed at once, and AtSize opens its own later.
    TTF_Font* face = TTF_OpenFont(file.c_str(), 16);
    if (!face) return TTF_GetError();
    TTF_CloseFont(face);
    return {};
}

// The first of the built-in font's files that opens, with one error line for those that do not;
// "" when none does.
std::string UsableDefaultFile() {
    std::string failed;
    for (const std::string& file : Font::DefaultFiles()) {
        const std::string why = OpenProblem(file);
        if (why.empty()) {
            if (!failed.empty()) Log::Error("The built-in font {0}; using {1}", failed, Excerpt(file, 200));
            return file;
        }
        failed += (failed.empty() ? "" : ", ") + Excerpt(file, 200) + " cannot be opened (" + why + ")";
    }
    if (!failed.empty()) Log::Error("The built-in font {0}; texts draw as magenta boxes", failed);
    return {};
}

// The initialiser exists for its side effect of registering the loader; the value itself is not
// read.
[[maybe_unused]] const bool registered = [] {
    Assets::RegisterLoader<Font>([](const std::string& file, const std::string& path) -> std::unique_ptr<Asset> {
        if (path == kDefaultPath || file.empty()) {
            if (path != kDefaultPath)
                Log::Error("Font '{0}' not found; using the built-in font", Excerpt(path, 200));
            // No existing candidate is reported here; candidates that exist but do not open are
            // reported by UsableDefaultFile, which then returns "".
            if (Font::DefaultFiles().empty()) {
                Log::Error("The built-in font {0} is missing (install fonts-wqy-microhei or set QUORVEL_FONT); "
                           "texts draw as magenta boxes",
                           std::string(kSystemFont));
                auto f = std::make_unique<Font>();
                f->placeholder = true;
                return f;
            }
            auto f = Font::Open(UsableDefaultFile(), path);
            f->placeholder = path != kDefaultPath || f->File().empty();
            return f;
        }
        // Nothing is opened yet, so a file that is not a usable font shows up at the first AtSize
        // call.
        return Font::Open(file, path);
    });
    return true;
}();

}  // namespace

// The font owns its faces, so pointers from AtSize are invalid once it is destroyed. Null entries
// stand for sizes that failed.
Font::~Font() {
    for (auto& [size, face] : sizes_)
        if (face) TTF_CloseFont(face);
}

std::unique_ptr<Font> Font::Open(const std::string& file, const std::string& path) {
    auto f = std::make_unique<Font>();
    f->file_ = file;
    f->path = path;
    f->name = path;
    return f;
}

TTF_Font* Font::AtSize(int pixelSize) {
    // Sizes of 0 and below share the entry for 1.
    pixelSize = std::max(1, pixelSize);
    auto it = sizes_.find(pixelSize);
    if (it != sizes_.end()) return it->second;
    if (!TextReady()) {
        sizes_[pixelSize] = nullptr;
        return nullptr;
    }
    TTF_Font* face = file_.empty() ? nullptr : TTF_OpenFont(file_.c_str(), pixelSize);
    // Logged only while no size has been recorded, so a bad file asked for at 12 and then 20
    // pixels gives one error. An empty file name yields null without a message.
    if (!face && !file_.empty() && sizes_.empty())
        Log::Error("Font '{0}' ({1}) cannot be opened: {2}", Excerpt(path, 200), Excerpt(file_, 200),
                   std::string(TTF_GetError()));
    // A null is stored as well, so a failed size is not tried again.
    sizes_[pixelSize] = face;
    return face;
}

int Font::LineHeight(int pixelSize) {
    TTF_Font* face = AtSize(pixelSize);
    return face ? TTF_FontLineSkip(face) : 0;
}

float Font::LineWidth(int pixelSize, std::string_view text) {
    TTF_Font* face = AtSize(pixelSize);
    if (!face || text.empty()) return 0;
    // SDL_ttf needs a terminated string, which a string_view does not promise.
    std::string line(text);
    int w = 0, h = 0;
    if (TTF_SizeUTF8(face, line.c_str(), &w, &h) != 0) return 0;
    return static_cast<float>(w);
}

std::vector<std::string> Font::BreakLines(int pixelSize, std::string_view text, float width) {
    // Without a usable face every piece measures 0, so the breaker sees no line as too wide.
    return LineBreaker::Break(text, width, [&](std::string_view s) { return LineWidth(pixelSize, s); });
}

Ref<Font> Font::Default() { return Assets::Load<Font>(kDefaultPath); }

void Font::SetDefaultFile(const std::string& file) { SetFile() = file; }

std::vector<std::string> Font::DefaultFiles() {
    std::vector<std::string> files;
    auto add = [&](const std::string& f) {
        // Duplicates are found by comparing path text, so two spellings of one file are both
        // listed.
        if (IsFile(f) && std::find(files.begin(), files.end(), f) == files.end()) files.push_back(f);
    };
    add(SetFile());
    if (const char* env = std::getenv("QUORVEL_FONT")) add(env);
    for (const std::string& dir : DataDirs::SearchDirs()) add((std::filesystem::path(dir) / kDataFont).string());
    add(kSystemFont);
    return files;
}

std::string Font::DefaultFile() {
    auto files = DefaultFiles();
    return files.empty() ? std::string() : files.front();
}

}  // namespace engine
