#pragma once
#include "engine/core/Component.h"
#include "engine/core/Vector.h"
#include "engine/data/Fields.h"

namespace engine {

/// Root of an interface drawn over the world, in screen space. Its children are laid out in
/// canvas units: the canvas is `referenceResolution` scaled to the screen, matching the width
/// (matchWidthOrHeight 0), the height (1) or a blend (logarithmic, as usual for UI scaling).
/// With scaleWithScreenSize false one canvas unit is `scaleFactor` pixels.
/// Canvases draw in ascending sortOrder; inside a canvas, children in hierarchy order.
/// The canvas object's transform is driven: centred on the screen, scaled by the scale factor,
/// so world positions of interface objects are screen pixels (origin lower-left).
/// JSON: {"type": "Canvas", "sortOrder": 0, "referenceResolution": [1920, 1080], "matchWidthOrHeight": 0.5}
class Canvas : public Component {
public:
    int sortOrder = 0;
    bool scaleWithScreenSize = true;
    Vec2 referenceResolution{1920, 1080};
    float matchWidthOrHeight = 0.5f;
    float scaleFactor = 1;

    /// Screen pixels per canvas unit for the current screen.
    float ScaleFactor() const;
    /// The canvas rectangle's size in canvas units.
    Vec2 Size() const;
    /// Places the canvas object on the screen (centre, scale); done before layout and drawing.
    void Drive();

    void OnEnable() override;
    void OnDisable() override;

    static void Describe(Fields<Canvas>& f) {
        f("sortOrder", &Canvas::sortOrder)("scaleWithScreenSize", &Canvas::scaleWithScreenSize)(
            "referenceResolution", &Canvas::referenceResolution)("matchWidthOrHeight", &Canvas::matchWidthOrHeight)(
            "scaleFactor", &Canvas::scaleFactor);
    }

    long enableSequence = 0;
};

}  // namespace engine
