// Input files are read a line at a time within stated bounds: a file above 16 MiB, a line above
// 256 KiB or an endless device (no line end) is refused with the file and line, without being held in memory.
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/input/InputError.h"
#include "engine/input/InputReplay.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

std::string Refusal(const std::string& file) {
    try {
        InputReplay::Load(file);
    } catch (const InputError& e) {
        return e.what();
    }
    return "(read)";
}

TEST(InputReplayBounds, FilesAndLinesPastTheirBoundsAreRefused) {
    const fs::path dir = fs::path(::testing::TempDir()) / ("quorvel_replay_bounds_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string event = "{\"t\":0.5,\"key\":\"d\",\"down\":true}\n";

    const fs::path big = dir / "big.jsonl";  // sparse: takes no room on the disk
    std::ofstream(big) << event;
    fs::resize_file(big, InputReplay::kMaxFileBytes + 1);
    const fs::path longLine = dir / "long.jsonl";
    std::ofstream(longLine) << event << "{\"t\":1,\"click\":{\"object\":\"" << std::string(300000, 'B') << "\"}}\n";
    const fs::path atTheBound = dir / "bound.jsonl";
    std::ofstream(atTheBound) << "{\"t\":1,\"click\":{\"object\":\"" << std::string(InputReplay::kMaxLineBytes - 29, 'B') << "\"}}\n";
    struct Case {
        fs::path file;
        std::string said;
    } cases[] = {
        {big, "Input file '" + big.string() + "' is larger than 16 MiB"},
        {longLine, "Input file '" + longLine.string() + "' line 2: longer than 262144 bytes"},
        {"/dev/zero", "Input file '/dev/zero' line 1: longer than 262144 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.string());
        EXPECT_EQ(Refusal(c.file.string()), c.said);
    }
    InputReplay bound = InputReplay::Load(atTheBound.string());
    ASSERT_EQ(bound.events().size(), 1u);
    EXPECT_EQ(bound.events()[0].object.size(), InputReplay::kMaxLineBytes - 29);
    fs::remove_all(dir);
}

}  // namespace
