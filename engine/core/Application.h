#pragma once

namespace engine {

/// The running application: quitting and the frame-rate target.
class Application {
public:
    /// Asks the loop to stop; the current callback runs to its end and the loop stops after the frame.
    static void Quit();
    static bool IsQuitting() { return quitRequested_; }
    static int targetFrameRate() { return targetFrameRate_; }
    static void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }

    static void Reset() { quitRequested_ = false; targetFrameRate_ = -1; }

private:
    static inline bool quitRequested_ = false;
    static inline int targetFrameRate_ = -1;
};

}  // namespace engine
