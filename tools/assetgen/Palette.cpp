/*
 * Turns colour strings into Rgba values and keeps a table of named ones. Load has to fill the
 * table before a $name can resolve, and it takes hex literals only, so one entry cannot refer to
 * another. Parse splits off the fade, resolves the rest and multiplies the fade into its alpha;
 * text it cannot resolve ends in Recipe::Fail, which throws.
 */
#include "Palette.h"

#include <cctype>
#include <cstdlib>

bool Palette::ParseHex(const std::string& hex, Rgba& out) {
    if (hex.size() != 7 && hex.size() != 9) return false;
    if (hex[0] != '#') return false;
    // strtol would accept a sign or a space and stop quietly at a bad digit, so the digits are
    // checked first.
    for (size_t i = 1; i < hex.size(); ++i)
        if (!std::isxdigit(static_cast<unsigned char>(hex[i]))) return false;
    auto byte = [&](size_t at) { return static_cast<float>(std::strtol(hex.substr(at, 2).c_str(), nullptr, 16)) / 255.0f; };
    out = {byte(1), byte(3), byte(5), hex.size() == 9 ? byte(7) : 1.0f};
    return true;
}

void Palette::Load(const Recipe& recipe, const Recipe::Json& colours) {
    if (!colours.is_object()) recipe.Fail("palette", "expected an object of name: \"#RRGGBB\"");
    for (auto& [name, value] : colours.items()) {
        Rgba c;
        if (!value.is_string() || !ParseHex(value.get<std::string>(), c))
            recipe.Fail("palette '" + name + "'", "expected \"#RRGGBB\" or \"#RRGGBBAA\"");
        colours_[name] = c;
    }
}

Rgba Palette::Parse(const std::string& text, const Recipe& recipe, const std::string& where) const {
    std::string body = text;
    float fade = 1;
    if (auto at = text.find('@'); at != std::string::npos) {
        body = text.substr(0, at);
        char* end = nullptr;
        std::string f = text.substr(at + 1);
        fade = std::strtof(f.c_str(), &end);
        // Empty text needs its own test, because strtof leaves end at the terminator for it too.
        if (f.empty() || *end != '\0' || fade < 0 || fade > 1) recipe.Fail(where, "bad alpha in colour '" + text + "'");
    }
    Rgba c;
    if (body == "none") {
        c = {0, 0, 0, 0};
    } else if (!body.empty() && body[0] == '$') {
        auto it = colours_.find(body.substr(1));
        if (it == colours_.end()) recipe.Fail(where, "unknown palette colour '" + body + "'");
        c = it->second;
    } else if (!ParseHex(body, c)) {
        recipe.Fail(where, "bad colour '" + text + "' (use #RRGGBB, #RRGGBBAA or $name, with @alpha)");
    }
    c.a *= fade;
    return c;
}

Rgba Palette::Parse(const Recipe::Json& value, const Recipe& recipe, const std::string& where) const {
    if (!value.is_string()) recipe.Fail(where, "a colour must be a string");
    return Parse(value.get<std::string>(), recipe, where);
}
