#pragma once
#include <map>
#include <memory>
#include <string>

#include "engine/core/Vector.h"
#include "engine/data/Asset.h"
#include "engine/data/FieldCodec.h"
#include "engine/render/Rect.h"

namespace engine {

/// A shared look for images and sprites: a tint, named floats and a look that gives the floats
/// meaning on screen. Every image using the material shows a float as soon as it is written.
///
/// File (JSON), every key optional:
///   {"look": "wipe", "color": [0, 0, 0, 1], "from": "left", "floats": {"_LerpSlider": 0}}
///   {"look": "reveal", "from": "top", "hiddenAt": 0.6, "shownAt": 0.4, "floats": {"_Silder": 0.6}}
/// Looks:
///   "plain"  : the image drawn tinted by `color`.
///   "wipe"   : "_LerpSlider" covers the image from the `from` edge: 0 draws nothing, 1 all of it.
///   "reveal" : "_Silder" uncovers the image from the `from` edge as it runs from `hiddenAt`
///              (nothing shown) to `shownAt` (all shown).
/// A missing or broken file gives a magenta "plain" stand-in and one error naming it.
class Material : public Asset {
public:
    enum class Look { Plain, Wipe, Reveal };
    /// The edge a wipe or a reveal starts from.
    enum class Edge { Left, Right, Bottom, Top, Center };

    Look look = Look::Plain;
    Color color{1, 1, 1, 1};
    Edge from = Edge::Left;
    float hiddenAt = 1;
    float shownAt = 0;

    void SetFloat(const std::string& name, float value) { floats_[name] = value; }
    /// The float's value, 0 when it was never set.
    float GetFloat(const std::string& name) const;
    bool HasFloat(const std::string& name) const { return floats_.count(name) != 0; }
    const std::map<std::string, float>& Floats() const { return floats_; }

    /// How much of the image the look lets through, 0..1, from the `from` edge.
    float VisibleFraction() const;
    /// The part of the image drawn, as fractions of it from its lower-left corner.
    Rect VisiblePart() const;

    /// Reads a material description; throws DataError naming `file` when broken.
    static std::unique_ptr<Material> FromJson(const Json& j, const std::string& file);
    /// A material made in code, registered with the asset store (destroyable like any asset).
    static Ref<Material> Create(Look look = Look::Plain, Color color = {1, 1, 1, 1});
    static std::unique_ptr<Material> Placeholder(const std::string& name);

    static const char* LookName(Look look);

private:
    std::map<std::string, float> floats_;
};

}  // namespace engine
