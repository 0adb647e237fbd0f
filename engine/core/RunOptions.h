#pragma once
#include <string>

namespace engine {

/// Options of a run given on the command line; modules read what concerns them.
struct RunOptions {
    /// Write a PNG of the picture at `screenshotAt` unscaled seconds.
    std::string screenshotPath;
    double screenshotAt = 0;
    /// Set once the screenshot has been written.
    bool screenshotWritten = false;
    /// Timed input events to replay (JSON lines).
    std::string inputFile;
    /// Keep a window for desktop players instead of going full screen.
    bool windowed = false;
    /// Local store settings file.
    std::string storeConfig = "config/store.json";

    static RunOptions& Get() {
        static RunOptions options;
        return options;
    }
};

}  // namespace engine
