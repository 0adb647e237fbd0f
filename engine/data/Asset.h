#pragma once
#include <string>

#include "engine/core/Object.h"

namespace engine {

/// A shared resource loaded once by path (sprite, clip, material, font, text).
class Asset : public Object {
public:
    /// The path it was asked for, relative to the asset folders.
    std::string path;
    /// True when loading failed and this is a stand-in.
    bool placeholder = false;
};

/// A named text resource.
class TextAsset : public Asset {
public:
    std::string text;
};

}  // namespace engine
