#pragma once
#include <cstdio>
#include <string>

namespace engine {

/// While alive (until Finish), whatever the process writes to its standard error goes to a
/// temporary file instead, so that a library's burst of diagnostics can be read and summed up
/// rather than shown. Writes from other threads in that time are caught too: give them back with
/// Replay. Main thread only; not nested. Where the file cannot be made, nothing is caught.
class StderrCapture {
public:
    StderrCapture();
    ~StderrCapture();
    StderrCapture(const StderrCapture&) = delete;
    StderrCapture& operator=(const StderrCapture&) = delete;

    /// Gives standard error back and returns what was written to it meanwhile ("" the second time).
    std::string Finish();
    /// Writes `text` to standard error as it was caught.
    static void Replay(const std::string& text);

private:
    int saved_ = -1;  // the original standard error
    std::FILE* file_ = nullptr;
};

}  // namespace engine
