#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector.h"
#include "engine/data/Fields.h"
#include "engine/render/Material.h"

namespace engine {

class Renderer;
class RectTransform;

/// Base of what an interface draws (images, texts): colour with alpha, an optional shared
/// material, and whether the pointer can hit it (raycastTarget).
class Graphic : public Component {
public:
    Color color{1, 1, 1, 1};
    /// The shared material asset (not a copy): a float written on it shows on every user.
    Ref<Material> material;
    bool raycastTarget = true;

    float alpha() const { return color.a; }
    void SetAlpha(float a) { color.a = a; }
    RectTransform* rectTransform() const;

    /// Draws into the output; called by the canvas in hierarchy order.
    virtual void Draw(Renderer& out) = 0;
    /// True when a screen point (origin lower-left) falls inside the rectangle.
    bool Contains(Vec2 screen) const;

    /// Where the rectangle lands on the output: its pivot point (output pixels, y down), its size
    /// in output pixels, its pivot and its rotation (degrees counter-clockwise). False without a
    /// RectTransform.
    struct Placement {
        Vec2 at;
        Vec2 size;
        Vec2 pivot;
        float degrees = 0;
    };
    bool Place(Placement& p) const;
    /// `color` times the material's colour.
    Color TintedColor() const;

    template <class T>
    static void DescribeBase(Fields<T>& f) {
        f("color", &Graphic::color)("material", &Graphic::material)("raycastTarget", &Graphic::raycastTarget);
    }
};

}  // namespace engine
