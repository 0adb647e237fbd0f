// quorvel-sim given a data folder (QUORVEL_DATA_DIR) that cannot be used: it stops before any scene
// with status 2 and a message naming the folder and why, even when the working folder holds data
// that could stand in for it.
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

struct SimRun {
    // Stays -1 when the program did not exit by itself, for example when a signal ended it, so
    // such a run matches neither 0 nor 2.
    int status = -1;
    std::string output;
    std::string trace;
};

SimRun Sim(const fs::path& cwd, const std::string& dataDir, const fs::path& scratch) {
    const fs::path out = scratch / "out.txt", trace = scratch / "run.jsonl";
    // The folder change and the variable apply only inside the shell started here, so the test's
    // own process keeps its working folder and environment. Error output is sent after standard
    // output into the same file, so `output` holds both.
    const std::string cmd = "cd '" + cwd.string() + "' && QUORVEL_DATA_DIR='" + dataDir + "' " + QUORVEL_SIM +
                            " --duration 1 --trace '" + trace.string() + "' > '" + out.string() + "' 2>&1";
    const int raw = std::system(cmd.c_str());
    SimRun r;
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    // A file that was never written reads as an empty string.
    auto read = [](const fs::path& f) {
        std::ifstream in(f);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    };
    r.output = read(out);
    r.trace = read(trace);
    return r;
}

struct Case {
    const char* name;
    // Builds the unusable folder inside the scratch folder and returns the path to pass on, so
    // removing the scratch folder cleans up after each case.
    std::function<fs::path(const fs::path& scratch)> make;  // the data folder to name
    const char* why;
};

// GoogleTest finds this by its argument type and prints the case's name in place of its raw bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class UnusableDataDir : public ::testing::TestWithParam<Case> {};

TEST_P(UnusableDataDir, StopsWithStatusTwoNamingTheFolder) {
    const Case& c = GetParam();
    // The case name and process id keep cases and parallel test programs out of each other's
    // folders.
    const fs::path scratch = fs::path(::testing::TempDir()) / ("quorvel_datadir_" + std::string(c.name) + "_" +
                                                               std::to_string(::getpid()));
    fs::remove_all(scratch);
    fs::create_directories(scratch);
    const fs::path dir = c.make(scratch);
    // The source tree holds assets/ and config/: before, its data was used in silence.
    const fs::path sourceTree = fs::path(QUORVEL_ASSET_DIR).parent_path();
    SimRun r = Sim(sourceTree, dir.string(), scratch);
    EXPECT_EQ(r.status, 2) << r.output;
    const std::string said = "The data folder '" + dir.string() + "' (QUORVEL_DATA_DIR) cannot be used: " + c.why;
    EXPECT_NE(r.output.find(said), std::string::npos) << "no '" << said << "' in:\n" << r.output;
    // An empty trace would pass this check too; the next one rules that out by requiring the
    // message in the trace as well.
    EXPECT_EQ(r.trace.find("\"event\":\"scene\""), std::string::npos) << "no scene is loaded:\n" << r.trace;
    EXPECT_NE(r.trace.find(said), std::string::npos) << r.trace;
    fs::remove_all(scratch);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnusableDataDir,
    ::testing::Values(Case{"Missing", [](const fs::path& s) { return s / "nowhere"; }, "it does not exist"},
                      Case{"AFile",
                           [](const fs::path& s) {
                               std::ofstream(s / "data.txt") << "not a folder\n";
                               return s / "data.txt";
                           },
                           "it is not a folder"},
                      Case{"LinkLoop",
                           [](const fs::path& s) {
                               // The link points to itself, so following it never reaches a file
                               // or folder.
                               fs::create_symlink(s / "loop", s / "loop");
                               return s / "loop";
                           },
                           "it is a loop of links"},
                      Case{"NoAssets",
                           [](const fs::path& s) {
                               // Only config is made, so the folder exists and can be opened but
                               // has no assets in it.
                               fs::create_directories(s / "empty/config");
                               return s / "empty";
                           },
                           "it holds no assets folder"}),
    [](const auto& info) { return std::string(info.param.name); });

// The build's own data folder, named explicitly, is used from any working folder.
TEST(UsableDataDir, TheBuildsDataFolderNamedExplicitlyRuns) {
    const fs::path scratch = fs::path(::testing::TempDir()) / ("quorvel_datadir_good_" + std::to_string(::getpid()));
    fs::remove_all(scratch);
    fs::create_directories(scratch);
    // The data folder is found relative to the generated one: with /b/generated it is
    // /b/share/quorvel.
    const fs::path data = fs::path(QUORVEL_GENERATED_DIR).parent_path() / "share/quorvel";
    // Run from the scratch folder, which holds no game data, so a scene can load only if the named
    // folder is used.
    SimRun r = Sim(scratch, data.string(), scratch);
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.trace.find("\"event\":\"scene\""), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("cannot be used"), std::string::npos) << r.output;
    fs::remove_all(scratch);
}

}  // namespace
