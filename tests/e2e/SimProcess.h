#pragma once
// Helpers of the tests that start quorvel-sim as a process and read what it wrote.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

/// The whole of a file's bytes ("" when it cannot be read).
inline std::string ReadWhole(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

/// `s` with each "{dir}" replaced by `dir`.
inline std::string WithDir(std::string s, const std::string& dir) {
    for (auto at = s.find("{dir}"); at != std::string::npos; at = s.find("{dir}")) s.replace(at, 5, dir);
    return s;
}
