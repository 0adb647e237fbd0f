#pragma once
#include <string>
#include <vector>

namespace engine {

/// The data folder: assets/ (authored), generated/ (made by the build) and config/ side by side.
/// QUORVEL_DATA_DIR names it; otherwise it lies at a fixed path from the executable's folder, the
/// same in the build tree and in an install (<prefix>/bin/quorvel -> <prefix>/share/quorvel), so a
/// build runs from any working directory and an installed copy runs wherever it was moved.
/// A named folder that cannot be used is never replaced by another: the programs stop with Problem().
class DataDirs {
public:
    /// The data folder of this run; "" when there is none (then files are looked up as given).
    static const std::string& Root();
    /// The folders searched for an asset path, the generated one before the authored one.
    static std::vector<std::string> SearchDirs();
    /// Why the folder that QUORVEL_DATA_DIR names cannot be used, naming it; "" when it can or
    /// when the variable is unset.
    static const std::string& Problem();

    /// The data folder for an override (null or empty when unset) and the executable's folder (""
    /// when unknown): the override as given, else the folder beside the executable's when it exists.
    static std::string Find(const char* override, const std::string& executableDir);
    /// Why `dir`, given as the data folder, cannot be used ("" when it can): it must be a readable
    /// folder holding assets/.
    static std::string Unusable(const std::string& dir);
    /// Folder of the running executable: the target of `selfLink` (the system's link to it), else
    /// SDL's base path; "" when neither tells.
    static std::string ExecutableDir(const std::string& selfLink = "/proc/self/exe");
};

}  // namespace engine
