#include "engine/physics/PhysicsMaterial2D.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <memory>

#include "engine/core/Excerpt.h"
#include "engine/core/Log.h"
#include "engine/data/Assets.h"
#include "engine/data/FieldCodec.h"

namespace engine {

Ref<PhysicsMaterial2D> PhysicsMaterial2D::Create(float bounciness, float friction, const std::string& name) {
    auto m = std::make_unique<PhysicsMaterial2D>();
    m->name = name;
    m->bounciness = bounciness;
    m->friction = friction;
    // The reference is taken before the move, since `m` is null afterwards.
    Ref<PhysicsMaterial2D> ref(m.get());
    Assets::Add(std::move(m));
    return ref;
}

namespace {

// A broken or missing file logs one error naming the file and gives the default surface.
std::unique_ptr<Asset> LoadMaterial(const std::string& file, const std::string& path) {
    auto m = std::make_unique<PhysicsMaterial2D>();
    m->name = path;
    auto fail = [&](const std::string& problem) {
        // The path comes from a reference in another file: quoted short, like the loader's own.
        Log::Error("Physics material '{0}': {1}; using bounciness 0 and friction 0.4", Excerpt(path, 200), problem);
        m->bounciness = 0;
        m->friction = 0.4f;
        m->placeholder = true;
        return std::move(m);
    };
    if (file.empty()) return fail("file not found");
    std::ifstream in(file, std::ios::binary);
    if (!in) return fail("file cannot be read");
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded()) return fail("not valid JSON");
    if (!j.is_object()) return fail("expected an object like {\"bounciness\": 0.3, \"friction\": 0.4}");
    for (auto& [key, value] : j.items()) {
        float* target = key == "bounciness" ? &m->bounciness : key == "friction" ? &m->friction : nullptr;
        if (!target) return fail("unknown field '" + Excerpt(key) + "'");
        if (!value.is_number()) return fail("field '" + key + "' expected a number");
        if (!FitsFloat(value)) return fail("field '" + key + "' " + OutOfRange(value, FloatRange()));
        *target = value.get<float>();
    }
    if (m->bounciness < 0 || m->bounciness > 1) return fail("field 'bounciness' must be between 0 and 1");
    if (m->friction < 0) return fail("field 'friction' must be 0 or more");
    return m;
}

[[maybe_unused]] const bool materialLoader = [] {
    Assets::RegisterLoader<PhysicsMaterial2D>(LoadMaterial);
    return true;
}();

}  // namespace

}  // namespace engine
