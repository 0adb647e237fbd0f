// Every seed and every kept fuzz failure, replayed through the game's file reader of its kind (the
// fuzz targets feed the same readers bytes): the only exception allowed out is the reader's clean
// error; anything else, or a crash, fails.
#include <gtest/gtest.h>

#include <algorithm>
#include <exception>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/runtime/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/InputError.h"
#include "fuzz/FuzzReaders.h"

namespace fs = std::filesystem;

namespace {

const fs::path kFuzzDir = (fs::path(QUORVEL_FIXTURE_DIR) / ".." / ".." / "fuzz").lexically_normal();

struct Reader {
    const char* corpus;
    std::function<void(const std::string& file)> read;
    // The reader's clean error: true when the exception is one.
    std::function<bool(const std::exception&)> clean;
};

void PrintTo(const Reader& r, std::ostream* os) { *os << r.corpus; }

std::vector<fs::path> Inputs(const std::string& corpus) {
    std::vector<fs::path> files;
    for (const char* kind : {"corpus", "regressions"}) {
        fs::path dir = kFuzzDir / kind / corpus;
        if (!fs::is_directory(dir)) continue;
        for (const auto& entry : fs::directory_iterator(dir))
            if (entry.is_regular_file() && entry.path().filename() != ".keep") files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

class FuzzInputs : public ::testing::TestWithParam<Reader> {
protected:
    void SetUp() override { engine::Log::SetEcho(false); }
    engine::Engine engine;
};

TEST_P(FuzzInputs, EndInTheReadersCleanErrorOrNone) {
    const Reader& r = GetParam();
    auto files = Inputs(r.corpus);
    ASSERT_FALSE(files.empty()) << "no seed corpus in " << (kFuzzDir / "corpus" / r.corpus);
    for (const auto& file : files) {
        try {
            r.read(file.string());
        } catch (const std::exception& e) {
            EXPECT_TRUE(r.clean(e)) << file << ": not the reader's clean error: " << e.what();
        } catch (...) {
            ADD_FAILURE() << file << ": threw something that is not an exception";
        }
    }
}

bool IsDataError(const std::exception& e) { return dynamic_cast<const engine::DataError*>(&e) != nullptr; }
bool IsInputError(const std::exception& e) { return dynamic_cast<const engine::InputError*>(&e) != nullptr; }

INSTANTIATE_TEST_SUITE_P(Readers, FuzzInputs,
                         ::testing::Values(Reader{"scene", fuzzing::ReadSceneFile, IsDataError},
                                           Reader{"input", fuzzing::ReadInputAssetFile, IsInputError},
                                           Reader{"store", fuzzing::ReadStoreSettingsFile, IsDataError}),
                         [](const auto& info) { return std::string(info.param.corpus); });

}  // namespace
