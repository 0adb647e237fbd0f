#pragma once
#include "engine/core/Component.h"
#include "engine/core/Vector.h"
#include "engine/data/Fields.h"
#include "engine/render/TextAlignment.h"

namespace engine {

/// Inner margins of a layout, in canvas units. JSON: {"left": 0, "right": 0, "top": 0, "bottom": 0}
struct Padding {
    float left = 0, right = 0, top = 0, bottom = 0;
    static void Describe(Fields<Padding>& f) {
        f("left", &Padding::left)("right", &Padding::right)("top", &Padding::top)("bottom", &Padding::bottom);
    }
};

/// Places its active children (with a RectTransform) in hierarchy order inside its own
/// rectangle: a row (Horizontal, left to right), a column (Vertical, top to bottom) or a Grid
/// (cells of cellSize, rows filled left to right, top to bottom; `constraintCount` > 0 fixes the
/// number of columns). Rows and columns use each child's own size, or cellSize when
/// `controlChildSize` is set. The block is placed by `childAlignment`.
/// JSON: {"type": "LayoutGroup", "layout": "Horizontal", "spacing": [4, 4], "cellSize": [30, 30],
///        "padding": {"left": 4}, "childAlignment": "MiddleLeft", "controlChildSize": false, "constraintCount": 0}
class LayoutGroup : public Component {
public:
    enum class Layout { Horizontal, Vertical, Grid };

    Layout layout = Layout::Horizontal;
    Vec2 spacing{0, 0};
    Vec2 cellSize{100, 100};
    Padding padding;
    TextAlignment childAlignment = TextAlignment::UpperLeft;
    bool controlChildSize = false;
    int constraintCount = 0;

    /// Places the children now (the canvas does it before every draw and raycast).
    void Arrange();

    static void Describe(Fields<LayoutGroup>& f) {
        f("layout", &LayoutGroup::layout)("spacing", &LayoutGroup::spacing)("cellSize", &LayoutGroup::cellSize)(
            "padding", &LayoutGroup::padding)("childAlignment", &LayoutGroup::childAlignment)(
            "controlChildSize", &LayoutGroup::controlChildSize)("constraintCount", &LayoutGroup::constraintCount);
    }
};

template <>
struct FieldCodec<LayoutGroup::Layout> {
    static void Load(LayoutGroup::Layout& v, const Json& j, LoadContext& ctx);
    static void Clone(LayoutGroup::Layout& dst, const LayoutGroup::Layout& src, CloneContext&) { dst = src; }
};

}  // namespace engine
