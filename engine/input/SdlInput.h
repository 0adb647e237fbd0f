#pragma once
#include <cstdint>
#include <map>
#include <vector>

union SDL_Event;
struct _SDL_GameController;
struct _SDL_Joystick;

namespace engine {

class InputDevice;
class InputSystem;

/// Turns SDL events into device input: keys by scancode, mouse, game controllers and plain
/// joysticks (opened and closed as they are plugged in and out), fingers (touch screen, or pen
/// for touch devices that SDL names as a pen or stylus).
class SdlInput {
public:
    explicit SdlInput(InputSystem& system);
    ~SdlInput();
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    /// Starts SDL's game-controller support and takes the window's events from the renderer.
    void Start();
    void Handle(const SDL_Event& e);

private:
    struct Stick {
        std::int32_t instance = -1;
        _SDL_GameController* controller = nullptr;
        _SDL_Joystick* joystick = nullptr;
        InputDevice* device = nullptr;
    };
    Stick* Find(std::int32_t instance);
    void OpenController(int index);
    void OpenJoystick(int index);
    void Close(std::int32_t instance);
    bool IsPenTouch(std::int64_t touchId);

    InputSystem& system_;
    int handlerId_ = -1;
    bool started_ = false;
    std::vector<Stick> sticks_;
    std::map<std::int64_t, bool> penTouch_;
};

}  // namespace engine
