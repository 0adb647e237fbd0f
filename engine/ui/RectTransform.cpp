#include "engine/ui/RectTransform.h"

#include "engine/data/ComponentRegistry.h"

namespace engine {
QUORVEL_COMPONENT(RectTransform);
Vec2 RectTransform::AnchoredPosition() const { return anchored_; }
void RectTransform::SetAnchoredPosition(Vec2 p) { anchored_ = p; }
Rect RectTransform::LocalRect() const { return {}; }
Vec2 RectTransform::Size() const { return sizeDelta; }
void RectTransform::SetSize(Vec2 size) { sizeDelta = size; }
void RectTransform::GetWorldCorners(Vec2 out[4]) const { for (int i = 0; i < 4; ++i) out[i] = {}; }
Rect RectTransform::ScreenRect() const { return {}; }
Canvas* RectTransform::GetCanvas() const { return nullptr; }
void RectTransform::Sync() const {}
void RectTransform::Awake() {}
Vec2 RectTransform::AnchorReference() const { return {}; }
Vec2 RectTransform::ParentSize() const { return {}; }
Vec2 RectTransform::ParentPivot() const { return {}; }
}  // namespace engine
