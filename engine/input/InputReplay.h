#pragma once
#include <cstddef>
#include <cstdint>
#include <istream>
#include <string>
#include <vector>

#include "engine/core/Vector.h"
#include "engine/input/Touchscreen.h"

namespace engine {

/// Timed input events read from a JSON-lines file, one object a line, `t` in unscaled seconds:
///   {"t":0.5,"key":"d","down":true}             a key of the keyboard, named as in control paths
///   {"t":3.0,"stick":[0.6,-0.8]}                the gamepad's left stick
///   {"t":4.0,"click":{"object":"StartButton"}}  press and release the pointer on an interface object
///   {"t":4.5,"click":{"x":640,"y":360}}         ... or at a screen position (pixels, origin lower-left)
///   {"t":5.0,"pointer":{"object":"MenuButton2"}} move the pointer there (also {"x","y"})
///   {"t":6.0,"touch":{"x":200,"y":600,"phase":"began"}}  a finger ("id" optional, default 0;
///                                                  phases began, moved, stationary, ended, canceled)
/// Blank lines are skipped. Events are played in time order. The file is read a line at a time: at
/// most kMaxFileBytes in all and kMaxLineBytes a line, so a wrong file (a recording of something
/// else, a device) is refused without being held in memory.
class InputReplay {
public:
    enum class Kind { Key, Stick, Click, Pointer, Touch };
    struct Event {
        double t = 0;
        Kind kind = Kind::Key;
        int line = 0;
        std::string key;
        bool down = false;
        Vec2 value{};           // stick value, or screen position
        std::string object;     // click/pointer target by name ("" for a position)
        TouchPhase phase = TouchPhase::Began;
        std::int64_t finger = 0;
    };

    /// Reads a file; throws InputError naming the file and line when it is missing or broken.
    static InputReplay Load(const std::string& file);
    /// Parses text; `file` names it in errors.
    static InputReplay Parse(const std::string& text, const std::string& file);
    /// Reads a stream to its end; `file` names it in errors.
    static InputReplay Read(std::istream& in, const std::string& file);

    /// Largest input file: 16 MiB (an hour of play at ten events a second takes about 1.5 MB).
    static constexpr std::size_t kMaxFileBytes = std::size_t{16} << 20;
    /// Longest line: 256 KiB (a real event is well under 1 KiB).
    static constexpr std::size_t kMaxLineBytes = std::size_t{256} << 10;

    const std::string& file() const { return file_; }
    const std::vector<Event>& events() const { return events_; }
    /// Events due at `now` that were not handed out yet, in order.
    std::vector<Event> TakeDue(double now);
    bool finished() const { return next_ >= events_.size(); }

private:
    std::string file_;
    std::vector<Event> events_;
    size_t next_ = 0;
};

}  // namespace engine
