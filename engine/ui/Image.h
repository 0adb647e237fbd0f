#pragma once
#include "engine/core/Ref.h"
#include "engine/data/Fields.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

namespace engine {

/// A sprite (or a plain rectangle without one) stretched over its RectTransform, tinted by
/// `color` and the material's colour, shaped by the material's look (wipe, reveal).
/// Filled images show `fillAmount` (0..1) of themselves: horizontally from the left (fillOrigin
/// 0) or right (1), vertically from the bottom (0) or top (1), or radially around the centre
/// starting at the top (fillOrigin 2; 0 bottom, 1 right, 3 left), clockwise by default.
/// JSON: {"type": "Image", "sprite": {"asset": "sprites/bar.png"}, "color": [1,1,1,1],
///        "imageType": "Filled", "fillMethod": "Horizontal", "fillOrigin": 0, "fillAmount": 1,
///        "fillClockwise": true, "preserveAspect": false, "material": {"asset": "materials/wipe.json"},
///        "raycastTarget": true}
class Image : public Graphic {
public:
    enum class Type { Simple, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };

    Ref<Sprite> sprite;
    Type imageType = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    float fillAmount = 1;
    bool fillClockwise = true;
    bool preserveAspect = false;

    /// Sets the RectTransform size to the sprite's pixel size.
    void SetNativeSize();
    void Draw(Renderer& out) override;

    static void Describe(Fields<Image>& f) {
        DescribeBase(f);
        f("sprite", &Image::sprite)("imageType", &Image::imageType)("fillMethod", &Image::fillMethod)(
            "fillOrigin", &Image::fillOrigin)("fillAmount", &Image::fillAmount)(
            "fillClockwise", &Image::fillClockwise)("preserveAspect", &Image::preserveAspect);
    }
};

template <>
struct FieldCodec<Image::Type> {
    static void Load(Image::Type& v, const Json& j, LoadContext& ctx);
    static void Clone(Image::Type& dst, const Image::Type& src, CloneContext&) { dst = src; }
};
template <>
struct FieldCodec<Image::FillMethod> {
    static void Load(Image::FillMethod& v, const Json& j, LoadContext& ctx);
    static void Clone(Image::FillMethod& dst, const Image::FillMethod& src, CloneContext&) { dst = src; }
};

}  // namespace engine
