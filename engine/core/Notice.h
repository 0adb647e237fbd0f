#pragma once
#include <limits>
#include <string>

namespace engine {

/// A short message over everything, for a few seconds of unscaled time (so it shows while the game
/// is paused too): how the player learns of bad data met after start-up. The newest message
/// replaces the one on screen. The picture is drawn by the render module (NoticeOverlay).
class Notice {
public:
    /// Seconds a message stays when no other time is given.
    static constexpr double kSeconds = 6;
    /// Longest message shown, in bytes; longer ones are cut (engine::Excerpt).
    static constexpr size_t kMaxBytes = 400;
    /// For a message whose cause lasts the whole run: it stays until another replaces it.
    static constexpr double kUntilReplaced = std::numeric_limits<double>::infinity();

    /// Shows `text` from now for `seconds`; written to the trace as a "notice" event. The same text
    /// again while it shows only extends its time.
    static void Show(const std::string& text, double seconds = kSeconds);
    /// The message on screen now; "" when none.
    static std::string Current();
    /// Clears the message (a new engine starts with none).
    static void Reset();

private:
    static inline std::string text_;
    static inline double until_ = 0;
};

}  // namespace engine
