#pragma once
#include <string>
#include <vector>

#include "Recipe.h"

/// Copies the game's fonts into fonts/ of the generated assets.
///
/// {"fonts": [{"file": "wqy-microhei.ttc", "env": "QUORVEL_FONT", "paths": [...], "package": "..."}]}:
/// the file named by the environment variable wins, then the first of "paths" that exists. A font
/// found nowhere is reported with what to do about it; it does not fail the build.
class FontInstaller {
public:
    explicit FontInstaller(const Recipe& recipe);
    /// Returns the number of fonts in place.
    int InstallAll(const std::string& outDir);
    /// The files the last InstallAll depended on: each font's source, and for a font found nowhere
    /// every place looked at (missing files, so that the build looks again next time).
    const std::vector<std::string>& Inputs() const { return inputs_; }

private:
    const Recipe& recipe_;
    std::vector<std::string> inputs_;
};
