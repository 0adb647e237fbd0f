#pragma once
#include "engine/core/Component.h"
#include "engine/core/Vector.h"
#include "engine/data/Fields.h"
#include "engine/render/Rect.h"

namespace engine {

class Canvas;

/// Rectangle of an interface object inside its parent's rectangle.
/// The anchors (fractions of the parent's rectangle, 0..1) give a reference point or, when
/// anchorMin and anchorMax differ, a stretched area; sizeDelta is the size (for stretched axes:
/// what is added to the anchored area); the pivot (fraction of the own rectangle) is the point
/// placed at anchoredPosition from the anchor reference point, and the point the object turns
/// and scales about.
///
/// Position lives in two linked places: the anchored position, and the object's Transform
/// local position (local position = anchor reference point + anchored position). Moving either
/// moves the other by the same amount. Rotation and scale are the Transform's.
/// JSON: {"type": "RectTransform", "anchorMin": [0.5,0.5], "anchorMax": [0.5,0.5], "pivot": [0.5,0.5],
///        "anchoredPosition": [0, 0], "sizeDelta": [100, 100]}
/// On interface objects the object's "position" is not used; give "anchoredPosition".
class RectTransform : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 sizeDelta{100, 100};

    Vec2 AnchoredPosition() const;
    void SetAnchoredPosition(Vec2 p);
    /// The own rectangle in local units, relative to the pivot.
    Rect LocalRect() const;
    /// The rectangle's size in local units.
    Vec2 Size() const;
    /// Sets the size (adjusting sizeDelta on stretched axes).
    void SetSize(Vec2 size);
    /// Corners in world space (screen pixels under a canvas): lower-left, upper-left, upper-right, lower-right.
    void GetWorldCorners(Vec2 out[4]) const;
    /// The screen rectangle covering the corners (origin lower-left).
    Rect ScreenRect() const;
    /// The canvas this rectangle belongs to, or null.
    Canvas* GetCanvas() const;

    /// Brings the Transform local position and the anchored position into agreement (a move of
    /// the local position by code is taken over into the anchored position).
    void Sync() const;

    void Awake() override;

    static void Describe(Fields<RectTransform>& f) {
        f("anchorMin", &RectTransform::anchorMin)("anchorMax", &RectTransform::anchorMax)(
            "pivot", &RectTransform::pivot)("sizeDelta", &RectTransform::sizeDelta)(
            "anchoredPosition", &RectTransform::anchored_);
    }

private:
    /// Anchor reference point in the parent's local units.
    Vec2 AnchorReference() const;
    Vec2 ParentSize() const;
    Vec2 ParentPivot() const;

    mutable Vec2 anchored_{};
    mutable bool synced_ = false;
    mutable unsigned syncedVersion_ = 0;
    mutable Vec2 syncedLocal_{};
};

}  // namespace engine
