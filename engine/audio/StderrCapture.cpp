/*
 * Redirection happens at the descriptor level, so output that bypasses stdio is caught too; file_
 * is non-null exactly while standard error is redirected.
 */
#include "engine/audio/StderrCapture.h"

#include <unistd.h>

namespace engine {

StderrCapture::StderrCapture() {
    // Text buffered before the capture must reach the real standard error, not the file.
    std::fflush(stderr);
    file_ = std::tmpfile();
    if (!file_) return;
    saved_ = dup(STDERR_FILENO);
    if (saved_ < 0 || dup2(fileno(file_), STDERR_FILENO) < 0) {
        if (saved_ >= 0) close(saved_);
        saved_ = -1;
        std::fclose(file_);
        file_ = nullptr;
    }
}

StderrCapture::~StderrCapture() { Replay(Finish()); }

std::string StderrCapture::Finish() {
    if (!file_) return {};
    std::fflush(stderr);
    dup2(saved_, STDERR_FILENO);
    close(saved_);
    saved_ = -1;
    std::string text;
    // Both descriptors share one file offset, which the caught writes left at the end.
    std::rewind(file_);
    char buffer[4096];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, file_)) > 0) text.append(buffer, n);
    std::fclose(file_);
    file_ = nullptr;
    return text;
}

void StderrCapture::Replay(const std::string& text) {
    if (text.empty()) return;
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
}

}  // namespace engine
