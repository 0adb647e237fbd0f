#pragma once
#include <cstdint>
#include <map>

#include "engine/input/Pointer.h"

namespace engine {

/// Phase of one touch, as the "phase" control gives it.
enum class TouchPhase { None = 0, Began = 1, Moved = 2, Ended = 3, Canceled = 4, Stationary = 5 };

/// A touch screen: "touch0".."touch9" and "primaryTouch", each with "position", "delta",
/// "startPosition", "press", "tap", "touchId", "phase" and "pressure". The pointer controls
/// ("position", "delta", "press") follow the primary touch, the first finger down while no other
/// finger is primary. A touch released within `tapTime` seconds and `tapRadius` pixels of where it
/// began sets "tap" for the frame.
class Touchscreen : public Pointer {
public:
    static constexpr int kTouchCount = 10;
    float tapTime = 0.2f;
    float tapRadius = 10.0f;

    Touchscreen();

    /// Feeds one finger: `finger` is any id that stays the same from Began to Ended.
    void Feed(std::int64_t finger, TouchPhase phase, Vec2 screenPosition, float pressure = 1.0f);
    /// Number of fingers down now.
    int activeTouches() const { return static_cast<int>(slots_.size()); }
    void ResetState() override;

protected:
    void ClearFrame() override;

private:
    struct Slot {
        int index;
        double startTime;
    };
    void Write(InputControl& touch, int touchId, TouchPhase phase, Vec2 position, float pressure, bool began);
    std::map<std::int64_t, Slot> slots_;
    std::int64_t primaryFinger_ = -1;
    bool primaryActive_ = false;
    int nextTouchId_ = 1;
};

}  // namespace engine
