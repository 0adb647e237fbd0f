/*
 * Loads materials from JSON and turns their look and floats into the part of an image to draw. The
 * loader registered at start-up parses the file and hands it to FromJson; whatever throws on the
 * way is logged once and answered with Placeholder, so a bad file still yields a material. When
 * drawing, VisibleFraction reduces the look's float to 0..1 and VisiblePart lays that fraction
 * against the `from` edge.
 */
#include "engine/render/Material.h"

#include <algorithm>
#include <fstream>

#include "engine/core/Excerpt.h"
#include "engine/core/Log.h"
#include "engine/data/Assets.h"

namespace engine {

namespace {

// Indexed by Look, both when parsing and in LookName, so the order must match the enum; kEdges
// must follow Edge in the same way.
const char* const kLooks[] = {"plain", "wipe", "reveal"};
const char* const kEdges[] = {"left", "right", "bottom", "top", "center"};

[[maybe_unused]] const bool registered = [] {
    Assets::RegisterLoader<Material>([](const std::string& file, const std::string& path) -> std::unique_ptr<Asset> {
        if (file.empty()) {
            Log::Error("Material '{0}' not found; drawing with a magenta stand-in", Excerpt(path, 200));
            return Material::Placeholder(path);
        }
        try {
            std::ifstream in(file);
            if (!in) throw DataError(Excerpt(file, 200) + ": cannot be read");
            Json j;
            // The parser's own exception does not know the file, so it is rethrown with the name
            // in front; the outer catch then logs it like any other failure.
            try {
                j = Json::parse(in);
            } catch (const std::exception& e) {
                throw DataError(Excerpt(file, 200) + ": not valid JSON: " + Excerpt(e.what(), 200));
            }
            auto m = Material::FromJson(j, file);
            m->path = path;
            m->name = path;
            return m;
        } catch (const std::exception& e) {
            Log::Error("Material '{0}': {1}; drawing with a magenta stand-in", Excerpt(path, 200), std::string(e.what()));
            return Material::Placeholder(path);
        }
    });
    return true;
}();

}  // namespace

float Material::GetFloat(const std::string& name) const {
    // Looks up with find because operator[] would add the missing name, after which HasFloat would
    // report it as set.
    auto it = floats_.find(name);
    return it == floats_.end() ? 0.0f : it->second;
}

float Material::VisibleFraction() const {
    float f = 1;
    switch (look) {
        case Look::Plain: f = 1; break;
        case Look::Wipe: f = GetFloat("_LerpSlider"); break;
        case Look::Reveal:
            // Works in either direction, since the signs cancel: with hiddenAt 0.6 and shownAt
            // 0.4, a float of 0.5 gives -0.1 / -0.2 = 0.5. Equal ends would divide by zero, so the
            // image is then fully shown at exactly that value and hidden otherwise. Values beyond
            // the ends are clamped below.
            f = hiddenAt == shownAt ? (GetFloat("_Silder") == shownAt ? 1.0f : 0.0f)
                                    : (GetFloat("_Silder") - hiddenAt) / (shownAt - hiddenAt);
            break;
    }
    return std::clamp(f, 0.0f, 1.0f);
}

Rect Material::VisiblePart() const {
    float f = VisibleFraction();
    switch (from) {
        case Edge::Left: return {0, 0, f, 1};
        case Edge::Right: return {1 - f, 0, f, 1};
        case Edge::Bottom: return {0, 0, 1, f};
        case Edge::Top: return {0, 1 - f, 1, f};
        case Edge::Center: return {0.5f - f * 0.5f, 0.5f - f * 0.5f, f, f};
    }
    return {0, 0, 1, 1};
}

const char* Material::LookName(Look look) { return kLooks[static_cast<int>(look)]; }

std::unique_ptr<Material> Material::FromJson(const Json& j, const std::string& file) {
    auto m = std::make_unique<Material>();
    LoadContext ctx;
    ctx.file = file;
    if (!j.is_object()) ctx.Fail("expected an object");
    for (auto& [key, value] : j.items()) {
        // Set before the value is looked at, so that an error names the key it concerns.
        ctx.field = Excerpt(key);
        if (key == "look") {
            if (!value.is_string()) ctx.Fail("expected \"plain\", \"wipe\" or \"reveal\"");
            std::string s = value.get<std::string>();
            auto it = std::find(std::begin(kLooks), std::end(kLooks), s);
            // The cast below relies on Fail throwing: an unmatched name would otherwise become an
            // index one past the table.
            if (it == std::end(kLooks)) ctx.Fail("unknown look '" + Excerpt(s) + "' (plain, wipe or reveal)");
            m->look = static_cast<Look>(it - std::begin(kLooks));
        } else if (key == "color") {
            FieldCodec<Color>::Load(m->color, value, ctx);
        } else if (key == "from") {
            if (!value.is_string()) ctx.Fail("expected left, right, bottom, top or center");
            std::string s = value.get<std::string>();
            auto it = std::find(std::begin(kEdges), std::end(kEdges), s);
            if (it == std::end(kEdges)) ctx.Fail("unknown edge '" + Excerpt(s) + "' (left, right, bottom, top or center)");
            m->from = static_cast<Edge>(it - std::begin(kEdges));
        } else if (key == "hiddenAt") {
            FieldCodec<float>::Load(m->hiddenAt, value, ctx);
        } else if (key == "shownAt") {
            FieldCodec<float>::Load(m->shownAt, value, ctx);
        } else if (key == "floats") {
            if (!value.is_object()) ctx.Fail("expected {\"name\": number}");
            for (auto& [name, f] : value.items()) {
                ctx.field = "floats." + Excerpt(name);
                float v = 0;
                FieldCodec<float>::Load(v, f, ctx);
                m->floats_[name] = v;
            }
        } else if (key != "comment") {
            // Unknown keys are errors, so a misspelt one is not silently ignored; "comment" is the
            // one key accepted without effect.
            ctx.Fail("unknown field");
        }
    }
    return m;
}

Ref<Material> Material::Create(Look look, Color color) {
    auto m = std::make_unique<Material>();
    m->look = look;
    m->color = color;
    m->name = "Material";
    // The Ref is taken before the move, which leaves `m` null.
    Ref<Material> ref(m.get());
    Assets::Add(std::move(m));
    return ref;
}

std::unique_ptr<Material> Material::Placeholder(const std::string& name) {
    auto m = std::make_unique<Material>();
    m->color = {1, 0, 1, 1};
    m->name = name;
    m->path = name;
    m->placeholder = true;
    return m;
}

}  // namespace engine
