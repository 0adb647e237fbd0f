#pragma once
#include <map>
#include <string>

#include "Recipe.h"
#include "Rgba.h"

/// Named colours of the art recipes. A colour is "#RRGGBB", "#RRGGBBAA", "$name" or "none",
/// optionally followed by "@alpha" (0..1) to fade it.
class Palette {
public:
    void Load(const Recipe& recipe, const Recipe::Json& colours);
    Rgba Parse(const std::string& text, const Recipe& recipe, const std::string& where) const;
    Rgba Parse(const Recipe::Json& value, const Recipe& recipe, const std::string& where) const;

private:
    static bool ParseHex(const std::string& hex, Rgba& out);
    std::map<std::string, Rgba> colours_;
};
