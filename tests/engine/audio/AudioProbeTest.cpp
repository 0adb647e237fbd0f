// The sound device probe at start-up: where no device opens, the backends' own error lines are
// kept back and the game says it in one line of its own; where one opens, ALSA's lines are given
// back; standard error itself is never taken, so a death during the probe still has its say.
#include <gtest/gtest.h>
#include <unistd.h>

#ifdef QUORVEL_HAVE_ALSA
#include <alsa/asoundlib.h>
#endif

#include <array>
#include <filesystem>
#include <fstream>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/AlsaErrorCapture.h"
#include "engine/runtime/Engine.h"
#include "engine/core/Log.h"

namespace {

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

// `environment`: NAME=value words put before the command.
std::vector<std::string> ChildStderrLines(const std::string& drivers, const std::string& environment = "") {
    std::array<char, 4096> self{};
    ssize_t len = readlink("/proc/self/exe", self.data(), self.size() - 1);
    if (len <= 0) return {};
    std::string command = "QUORVEL_AUDIO_PROBE_CHILD=1 ALSOFT_DRIVERS=" + drivers + " " + environment + " '" +
                          std::string(self.data(), static_cast<size_t>(len)) +
                          "' --gtest_filter=AudioProbe.* 2>&1 >/dev/null";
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

std::string Joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& l : lines) all += l + "\n";
    return all;
}

// The player's own OpenAL Soft log level is kept: its lines show.
TEST(AudioProbe, ThePlayersOpenAlLogLevelIsKept) {
    std::vector<std::string> lines = ChildStderrLines("null", "ALSOFT_LOGLEVEL=3");
    int openal = 0;
    for (const std::string& l : lines) openal += l.rfind("AL lib: (II) ", 0) == 0;
    EXPECT_GT(openal, 0) << Joined(lines);
}

#ifdef QUORVEL_HAVE_ALSA
// An ALSA set-up in which the default device opens (ALSA's null device) after ALSA has said
// something: a configuration hook that names a missing file.
class AlsaSetup : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::path(::testing::TempDir()) / ("quorvel_alsa_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        missing = (dir / "missing.conf").string();
        config = (dir / "asound.conf").string();
        std::ofstream(config) << "pcm.null { type null }\n"
                                 "pcm.!default { type plug slave.pcm \"null\" }\n"
                                 "@hooks [ { func load files [ \"" << missing << "\" ] errors true } ]\n";
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::filesystem::path dir;
    std::string missing, config;
};

TEST_F(AlsaSetup, ASuccessfulOpenGivesBackWhatAlsaSaid) {
    std::vector<std::string> lines = ChildStderrLines("alsa", "ALSA_CONFIG_PATH='" + config + "'");
    int alsa = -1, opened = -1;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].rfind("ALSA lib ", 0) == 0 && lines[i].find("cannot stat file/directory " + missing) != std::string::npos)
            alsa = alsa < 0 ? static_cast<int>(i) : 1000;
        if (lines[i].find("[info] Audio: sound device '") == 0) opened = static_cast<int>(i);
    }
    ASSERT_GE(opened, 0) << "ALSA's null device opens\n" << Joined(lines);
    EXPECT_GE(alsa, 0) << "ALSA's line is given back\n" << Joined(lines);
    EXPECT_LT(alsa, opened) << "once, before the game's line\n" << Joined(lines);
}

// While kept, ALSA's messages are read back in ALSA's own layout; afterwards ALSA prints again.
TEST(AlsaErrorCapture, KeepsAlsasMessagesAndGivesItsPrintingBack) {
    EXPECT_EXIT(
        {
            std::string kept;
            snd_pcm_t* pcm = nullptr;
            {
                engine::AlsaErrorCapture capture;
                if (snd_pcm_open(&pcm, "quorvel_first", SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) == 0) snd_pcm_close(pcm);
                kept = capture.Finish();
                EXPECT_EQ(capture.Finish(), "");
            }
            std::fprintf(stderr, "kept: %s", kept.c_str());
            if (snd_pcm_open(&pcm, "quorvel_second", SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) == 0) snd_pcm_close(pcm);
            std::fflush(stderr);
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0),
        "^kept: ALSA lib pcm\\.c:[0-9]+:\\(snd_pcm_open_noupdate\\) Unknown PCM quorvel_first\n"
        "ALSA lib pcm\\.c:[0-9]+:\\(snd_pcm_open_noupdate\\) Unknown PCM quorvel_second\n$");
}

// A process that dies while the probe holds ALSA's messages still says its last words.
TEST(AlsaErrorCapture, AProcessThatDiesMeanwhileStillWritesToStandardError) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            engine::AlsaErrorCapture probe;
            snd_pcm_t* pcm = nullptr;
            if (snd_pcm_open(&pcm, "quorvel_kept", SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) == 0) snd_pcm_close(pcm);
            std::fprintf(stderr, "fatal: x\n");
            std::abort();
        },
        "^fatal: x\n$");
}
#endif

}  // namespace
