#pragma once
#include <string>
#include <vector>

namespace engine {

/// The data folder: assets/ (authored), generated/ (made by the build) and config/ side by side.
/// QUORVEL_DATA_DIR names it; otherwise it lies at a fixed path from the executable's folder, the
/// same in the build tree and in an install (<prefix>/bin/quorvel -> <prefix>/share/quorvel), so a
/// build runs from any working directory and an installed copy runs wherever it was moved.
class DataDirs {
public:
    /// The data folder of this run; "" when there is none (then files are looked up as given).
    static const std::string& Root();
    /// The folders searched for an asset path, the generated one before the authored one.
    static std::vector<std::string> SearchDirs();

    /// The data folder for an override (null or empty when unset) and an executable path ("" when
    /// unknown): the override as given, else the folder beside the executable when it exists.
    static std::string Find(const char* override, const std::string& executable);
    /// Path of the running executable ("" when the system does not tell).
    static std::string Executable();
};

}  // namespace engine
