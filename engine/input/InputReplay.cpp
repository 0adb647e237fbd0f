/*
 * Turns a JSON-lines stream into checked, time-ordered events and hands them out as the clock
 * reaches them. Load and Parse both end in Read, which bounds, parses and validates one line at a
 * time; the first bad line throws an InputError, so a replay is either complete or not made at
 * all. Read puts the events in time order before it returns, and TakeDue relies on that order as
 * it moves next_ forward over them.
 */
#include "engine/input/InputReplay.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Excerpt.h"
#include "engine/data/FieldCodec.h"
#include "engine/input/InputError.h"
#include "engine/input/Keyboard.h"

namespace engine {

namespace {
using Json = nlohmann::json;

[[noreturn]] void Fail(const std::string& file, int line, const std::string& problem) {
    throw InputError("Input file '" + file + "' line " + std::to_string(line) + ": " + problem);
}

float Number(const Json& j, const char* what, const std::string& file, int line) {
    if (!j.is_number()) Fail(file, line, std::string(what) + " must be a number");
    // A JSON number can be a valid double, such as 1e39, and still not fit a float; it is refused
    // before the narrowing conversion.
    if (!FitsFloat(j)) Fail(file, line, std::string(what) + " " + OutOfRange(j, FloatRange()));
    return j.get<float>();
}

void ReadTarget(const Json& j, const char* kind, InputReplay::Event& e, const std::string& file, int line) {
    if (!j.is_object()) Fail(file, line, std::string("\"") + kind + "\" must be {\"object\": name} or {\"x\": .., \"y\": ..}");
    // When a target has both "object" and a position, the object wins and x and y are not read.
    // The name must not be empty because an empty Event::object is what marks a position target
    // during playback.
    if (j.contains("object")) {
        if (!j["object"].is_string() || j["object"].get<std::string>().empty())
            Fail(file, line, std::string("\"") + kind + "\".object must be an object name");
        e.object = j["object"].get<std::string>();
    } else if (j.contains("x") && j.contains("y")) {
        e.value = {Number(j["x"], "x", file, line), Number(j["y"], "y", file, line)};
    } else {
        Fail(file, line, std::string("\"") + kind + "\" needs \"object\" or \"x\" and \"y\"");
    }
}

std::string TooLarge(const std::string& file) {
    return "Input file '" + file + "' is larger than " + std::to_string(InputReplay::kMaxFileBytes >> 20) + " MiB";
}

TouchPhase ReadPhase(const Json& j, const std::string& file, int line) {
    if (!j.is_string()) Fail(file, line, "touch \"phase\" must be a string");
    std::string p = j.get<std::string>();
    if (p == "began") return TouchPhase::Began;
    if (p == "moved") return TouchPhase::Moved;
    if (p == "stationary") return TouchPhase::Stationary;
    if (p == "ended") return TouchPhase::Ended;
    if (p == "canceled" || p == "cancelled") return TouchPhase::Canceled;
    Fail(file, line, "unknown touch phase \"" + Excerpt(p) + "\" (began, moved, stationary, ended, canceled)");
}
}  // namespace

InputReplay InputReplay::Load(const std::string& file) {
    // The error_code overloads report failure without throwing, so a missing path passes both
    // checks and is reported by the open below.
    std::error_code ec;
    // A folder opens as a stream on Linux and reads as nothing: it would replay no events at all.
    if (std::filesystem::is_directory(file, ec)) throw InputError("Input file '" + file + "' is a folder, not a file");
    // Only a regular file has its size checked up front; other sources are bounded by the byte
    // count in Read.
    if (std::filesystem::is_regular_file(file, ec) && std::filesystem::file_size(file, ec) > kMaxFileBytes)
        throw InputError(TooLarge(file));
    std::ifstream in(file, std::ios::binary);
    if (!in) throw InputError("Input file '" + file + "' cannot be read");
    return Read(in, file);
}

InputReplay InputReplay::Parse(const std::string& text, const std::string& file) {
    std::istringstream in(text);
    return Read(in, file);
}

InputReplay InputReplay::Read(std::istream& in, const std::string& file) {
    InputReplay replay;
    replay.file_ = file;
    Keyboard keys;  // knows the key names
    std::streambuf* source = in.rdbuf();
    std::string raw;
    std::size_t total = 0;
    int line = 0;
    for (;;) {
        // One line, read a byte at a time so that neither a line nor the file is ever held whole
        // past its bound (an endless device has no line end).
        raw.clear();
        // Tells an empty line from the end of the stream: a lone "\n" sets it, and a last line
        // without "\n" is still parsed.
        bool any = false;
        for (int c = source->sbumpc(); c != std::char_traits<char>::eof(); c = source->sbumpc()) {
            any = true;
            if (++total > kMaxFileBytes)
                throw InputError(TooLarge(file));
            if (c == '\n') break;
            // A line of exactly kMaxLineBytes passes; one more byte before the "\n" fails. The
            // message uses line + 1 because line is raised only once the whole line has been read.
            if (raw.size() == kMaxLineBytes)
                Fail(file, line + 1, "longer than " + std::to_string(kMaxLineBytes) + " bytes");
            raw.push_back(static_cast<char>(c));
        }
        if (!any) break;
        ++line;
        if (raw.find_first_not_of(" \t\r") == std::string::npos) continue;
        Json j;
        try {
            j = Json::parse(raw);
        } catch (const Json::exception& e) {  // parse errors, and numbers too large for a double
            Fail(file, line, std::string("not valid JSON: ") + Excerpt(e.what(), 200));
        }
        if (!j.is_object()) Fail(file, line, "each line must be a JSON object");
        Event e;
        e.line = line;
        if (!j.contains("t")) Fail(file, line, "\"t\" (seconds) is missing");
        e.t = Number(j["t"], "\"t\"", file, line);
        if (e.t < 0) Fail(file, line, "\"t\" must not be negative");
        int kinds = 0;
        // Counting the kinds refuses ambiguous lines: "key" together with "stick" gives 2, and a
        // line with only "t" gives 0. The last else branch below can therefore assume "touch".
        for (const char* k : {"key", "stick", "click", "pointer", "touch"}) kinds += j.contains(k) ? 1 : 0;
        if (kinds != 1) Fail(file, line, "each line needs exactly one of \"key\", \"stick\", \"click\", \"pointer\", \"touch\"");
        if (j.contains("key")) {
            e.kind = Kind::Key;
            if (!j["key"].is_string()) Fail(file, line, "\"key\" must be a key name");
            e.key = j["key"].get<std::string>();
            // The names anyKey, shift, ctrl and alt are refused even when the keyboard has
            // controls called that. An empty key fails too, as FindControl returns null for it.
            if (!keys.FindControl(e.key) || SameName(e.key, "anyKey") || SameName(e.key, "shift") ||
                SameName(e.key, "ctrl") || SameName(e.key, "alt"))
                Fail(file, line, "unknown key \"" + Excerpt(e.key) + "\"");
            if (!j.contains("down") || !j["down"].is_boolean()) Fail(file, line, "a key event needs \"down\": true or false");
            e.down = j["down"].get<bool>();
        } else if (j.contains("stick")) {
            e.kind = Kind::Stick;
            const Json& s = j["stick"];
            if (!s.is_array() || s.size() != 2) Fail(file, line, "\"stick\" must be [x, y]");
            e.value = {Number(s[0], "stick x", file, line), Number(s[1], "stick y", file, line)};
        } else if (j.contains("click")) {
            e.kind = Kind::Click;
            ReadTarget(j["click"], "click", e, file, line);
        } else if (j.contains("pointer")) {
            e.kind = Kind::Pointer;
            ReadTarget(j["pointer"], "pointer", e, file, line);
        } else {
            e.kind = Kind::Touch;
            const Json& t = j["touch"];
            if (!t.is_object() || !t.contains("x") || !t.contains("y"))
                Fail(file, line, "\"touch\" must be {\"x\": .., \"y\": .., \"phase\": ..}");
            e.value = {Number(t["x"], "x", file, line), Number(t["y"], "y", file, line)};
            e.phase = t.contains("phase") ? ReadPhase(t["phase"], file, line) : TouchPhase::Began;
            if (t.contains("id")) {
                if (!t["id"].is_number_integer()) Fail(file, line, "touch \"id\" must be a whole number");
                e.finger = t["id"].get<std::int64_t>();
            }
        }
        replay.events_.push_back(std::move(e));
    }
    // Most files are written in time order: only sort (which takes a copy's room) when needed.
    auto byTime = [](const Event& a, const Event& b) { return a.t < b.t; };
    // The stable sort keeps file order for equal times, so a key's down and up written in that
    // order at t 1.0 are still played down first.
    if (!std::is_sorted(replay.events_.begin(), replay.events_.end(), byTime))
        std::stable_sort(replay.events_.begin(), replay.events_.end(), byTime);
    return replay;
}

// Copies out events from next_ on and stops at the first one that is not yet due. With times 0.5,
// 1.0 and 2.0, now = 1.0 returns the first two, and a second call with the same time returns none.
// The small margin absorbs rounding in the clock.
std::vector<InputReplay::Event> InputReplay::TakeDue(double now) {
    std::vector<Event> due;
    while (next_ < events_.size() && events_[next_].t <= now + 1e-9) due.push_back(events_[next_++]);
    return due;
}

}  // namespace engine
