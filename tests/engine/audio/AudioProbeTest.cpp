// The sound device probe at start-up: where no device opens, the backends' own error lines are
// kept back and the game says it in one line of its own.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/StderrCapture.h"
#include "engine/runtime/Engine.h"
#include "engine/core/Log.h"

namespace {

struct FileId {
    dev_t dev = 0;
    ino_t ino = 0;
    bool operator==(const FileId&) const = default;
};

FileId StderrFile() {
    struct stat st {};
    fstat(STDERR_FILENO, &st);
    return {st.st_dev, st.st_ino};
}

TEST(StderrCapture, KeepsWhatIsWrittenAndGivesStandardErrorBack) {
    const FileId before = StderrFile();
    engine::StderrCapture capture;
    std::fprintf(stderr, "ALSA lib pcm.c:1:(open) one\n");
    ssize_t n = write(STDERR_FILENO, "two\n", 4);
    EXPECT_EQ(n, 4);
    EXPECT_NE(StderrFile(), before);
    EXPECT_EQ(capture.Finish(), "ALSA lib pcm.c:1:(open) one\ntwo\n");
    EXPECT_EQ(StderrFile(), before);
    EXPECT_EQ(capture.Finish(), "");
}

// In a child process started by the test below (QUORVEL_AUDIO_PROBE_CHILD set): start an engine
// with a sound device, as the game does, before any test, then leave.
class ProbeChild : public ::testing::Environment {
public:
    void SetUp() override {
        if (!std::getenv("QUORVEL_AUDIO_PROBE_CHILD")) return;
        engine::Log::SetEcho(true);
        {
            engine::Engine engine({.headless = false});
        }
        std::fflush(nullptr);
        std::_Exit(0);
    }
};
[[maybe_unused]] ::testing::Environment* const probeChild = ::testing::AddGlobalTestEnvironment(new ProbeChild);

std::vector<std::string> ChildStderrLines(const std::string& drivers) {
    std::array<char, 4096> self{};
    ssize_t len = readlink("/proc/self/exe", self.data(), self.size() - 1);
    if (len <= 0) return {};
    std::string command = "QUORVEL_AUDIO_PROBE_CHILD=1 ALSOFT_DRIVERS=" + drivers + " '" +
                          std::string(self.data(), static_cast<size_t>(len)) +
                          "' --gtest_filter=StderrCapture.* 2>&1 >/dev/null";
    std::FILE* child = popen(command.c_str(), "r");
    if (!child) return {};
    std::string out;
    std::array<char, 1024> buffer{};
    size_t n = 0;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), child)) > 0) out.append(buffer.data(), n);
    EXPECT_EQ(pclose(child), 0) << out;
    std::vector<std::string> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(AudioProbe, SaysOnceWhetherADeviceOpenedWithoutTheBackendsLines) {
    for (const char* drivers : {"alsa", "null"}) {
        std::vector<std::string> lines = ChildStderrLines(drivers);
        int said = 0;
        bool opened = false;
        std::string all;
        for (const std::string& l : lines) {
            all += l + "\n";
            if (l.find("[info] Audio: ") == 0) ++said;
            if (l.find("Audio: sound device '") != std::string::npos) opened = true;
        }
        EXPECT_EQ(said, 1) << drivers << ":\n" << all;
        if (opened) continue;  // a machine with a sound card: whatever the probe printed is shown
        EXPECT_STRNE(drivers, "null") << "the null backend always opens";
        for (const std::string& l : lines) {
            EXPECT_NE(l.rfind("ALSA lib ", 0), 0u) << drivers << ": " << l;
            EXPECT_NE(l.rfind("AL lib: ", 0), 0u) << drivers << ": " << l;
        }
    }
}

}  // namespace
