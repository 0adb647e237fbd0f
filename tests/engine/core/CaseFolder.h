#pragma once
// A folder of one test's own files: emptied when the test starts, removed when it ends.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

class CaseFolder {
protected:
    explicit CaseFolder(const std::string& name)
        : dir(std::filesystem::path(::testing::TempDir()) / ("quorvel_" + name + "_" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    ~CaseFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
    CaseFolder(const CaseFolder&) = delete;
    CaseFolder& operator=(const CaseFolder&) = delete;

    // Writes `text` to the file `name` in the folder; returns its full path.
    std::string Write(const std::string& name, const std::string& text) const {
        const std::filesystem::path p = dir / name;
        std::ofstream(p, std::ios::binary) << text;
        return p.string();
    }
    std::string P(const std::string& name) const { return (dir / name).string(); }

    const std::filesystem::path dir;
};
