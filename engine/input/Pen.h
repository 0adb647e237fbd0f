#pragma once
#include "engine/input/Pointer.h"

namespace engine {

/// A pen or stylus: pointer controls plus "tip" (usage PrimaryAction), "eraser",
/// "barrelButton", "pressure" (0..1) and "inRange". "press" follows the tip.
class Pen : public Pointer {
public:
    Pen();

    /// The pen touches (or leaves) the surface with the given pressure.
    void SetTip(bool down, float pressure = 1.0f);
    void SetInRange(bool inRange);
    bool SetButton(const std::string& button, bool down);
};

}  // namespace engine
