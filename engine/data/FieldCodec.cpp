/*
 * Turns JSON numbers and colours into engine values and finds components and fields by name for
 * the codecs. A value that does not fit ends in LoadContext::Fail, which throws a DataError
 * carrying the place being read, so callers must keep the context's field up to date before they
 * load.
 */
#include "engine/data/FieldCodec.h"

#include "engine/data/ComponentRegistry.h"
#include "engine/data/TemplateChain.h"
#include "engine/data/TemplateError.h"

namespace engine {

std::string LoadContext::Where() const {
    // The file may be a path named inside another file: quoted short.
    std::string where = file.empty() ? std::string("<data>") : Excerpt(file, 200);
    // Empty parts are left out: object 5 and field items[2] in menu.json read "menu.json, object
    // 5, field 'items[2]'".
    if (!objectId.empty()) where += ", object " + objectId;
    if (!field.empty()) where += ", field '" + field + "'";
    return where;
}

void LoadContext::Fail(const std::string& problem) const { throw DataError(Where() + ": " + problem); }

void LoadContext::TemplateBroken(const std::string& what, const DataError& error) const {
    if (TemplateChain::Current() && dynamic_cast<const TemplateError*>(&error)) throw TemplateError(error.what());
    throw TemplateError(Where() + ": " + what + error.what());
}

void FailOutOfRange(const Json& j, const std::string& low, const std::string& high, LoadContext& ctx) {
    ctx.Fail(OutOfRange(j, low + " to " + high));
}

std::string OutOfRange(const Json& j, const std::string& range) {
    return "value " + Excerpt(j.dump()) + " is out of range (" + range + ")";
}

// Compared as doubles, before any cast: 3.5e38 is refused because float ends near 3.4028e38.
bool FitsFloat(const Json& j) { return std::fabs(j.get<double>()) <= std::numeric_limits<float>::max(); }

std::string FloatRange() {
    constexpr float kMax = std::numeric_limits<float>::max();
    return fmt::format("{0} to {1}", -kMax, kMax);
}

float JsonFloat(const Json& j, LoadContext& ctx) {
    // Must come first: asking the JSON library for a double from a string throws its own
    // exception, without the place.
    if (!j.is_number()) ctx.Fail("expected a number");
    if (!FitsFloat(j)) ctx.Fail(OutOfRange(j, FloatRange()));
    return static_cast<float>(j.get<double>());
}

void FieldCodec<Color>::Load(Color& v, const Json& j, LoadContext& ctx) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        if (s.size() != 7 && s.size() != 9) ctx.Fail("expected \"#RRGGBB\" or \"#RRGGBBAA\"");
        if (s[0] != '#') ctx.Fail("expected \"#RRGGBB\" or \"#RRGGBBAA\"");
        // Reads the two digits at `at` as one byte, high digit first: "8f" gives 8 * 16 + 15 =
        // 143, returned as 143 / 255, about 0.56.
        auto hex = [&](size_t at) {
            unsigned value = 0;
            for (size_t i = at; i < at + 2; ++i) {
                char c = s[i];
                value <<= 4;
                if (c >= '0' && c <= '9') value |= unsigned(c - '0');
                else if (c >= 'a' && c <= 'f') value |= unsigned(c - 'a' + 10);
                else if (c >= 'A' && c <= 'F') value |= unsigned(c - 'A' + 10);
                else ctx.Fail("bad hex digit in colour");
            }
            return static_cast<float>(value) / 255.0f;
        };
        // Without an alpha pair the colour is opaque: "#FF8000" gives 1, about 0.502, 0 and 1.
        v = {hex(1), hex(3), hex(5), s.size() == 9 ? hex(7) : 1.0f};
        return;
    }
    if (!j.is_array() || j.size() < 3 || j.size() > 4) ctx.Fail("expected [r, g, b, a] or \"#RRGGBBAA\"");
    v = {JsonFloat(j[0], ctx), JsonFloat(j[1], ctx), JsonFloat(j[2], ctx), j.size() == 4 ? JsonFloat(j[3], ctx) : 1.0f};
}

Component* FindComponentByTypeName(SceneObject& object, const std::string& typeName) {
    // The transform is answered from its own accessor, before the list is searched. For other
    // names the first match wins, and null means there is none.
    if (typeName == "Transform") return &object.transform();
    for (auto& c : object.Components())
        if (c->TypeName() == typeName) return c.get();
    return nullptr;
}

// The result points into `fields`, so it holds only while that vector is unchanged.
const FieldInfo* FindField(const std::vector<FieldInfo>& fields, const std::string& name) {
    for (auto& f : fields)
        if (f.name == name) return &f;
    return nullptr;
}

}  // namespace engine
