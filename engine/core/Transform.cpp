/*
 * Converts points, rotations and scales between local and world space by walking the parent chain,
 * and edits that hierarchy. Rotation is a single angle in degrees in the xy plane, so z is only
 * scaled and shifted. World values are computed on demand, and the world setters convert to local
 * values first. SetParent keeps parent_ and the parent's children_ in agreement, which Find and
 * the sibling methods rely on.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"

namespace engine {

namespace {
Vec2 Rotated(Vec2 v, float degrees) {
    float r = degrees * kDegToRad;
    float c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}
}  // namespace

// Scales, rotates, shifts, then repeats in each ancestor. With scale 2, rotation 90 and position
// (5, 0), point (1, 0) becomes (5, 2) in the parent's space.
Vec3 Transform::TransformPoint(Vec3 p) const {
    Vec2 xy = Rotated({p.x * localScale_.x, p.y * localScale_.y}, localRotation_);
    Vec3 inParent{localPosition_.x + xy.x, localPosition_.y + xy.y, localPosition_.z + p.z * localScale_.z};
    return parent_ ? parent_->TransformPoint(inParent) : inParent;
}

// Undoes TransformPoint in reverse order, starting at the root: (5, 2) less (5, 0) turns back to
// (2, 0) and divides to (1, 0).
Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    Vec3 inParent = parent_ ? parent_->InverseTransformPoint(world) : world;
    Vec2 xy = Rotated({inParent.x - localPosition_.x, inParent.y - localPosition_.y}, -localRotation_);
    // An axis scaled to zero cannot be inverted, so it yields 0 instead of infinity or NaN.
    auto div = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
    return {div(xy.x, localScale_.x), div(xy.y, localScale_.y), div(inParent.z - localPosition_.z, localScale_.z)};
}

Vec3 Transform::Position() const { return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_; }

void Transform::SetPosition(Vec3 world) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(world) : world);
}

float Transform::Rotation() const { return parent_ ? parent_->Rotation() + localRotation_ : localRotation_; }

void Transform::SetRotation(float worldDegrees) {
    SetLocalRotation(parent_ ? worldDegrees - parent_->Rotation() : worldDegrees);
}

// Multiplies axis by axis and ignores rotation, so it is only approximate under a rotated,
// unevenly scaled parent.
Vec3 Transform::LossyScale() const {
    if (!parent_) return localScale_;
    Vec3 p = parent_->LossyScale();
    return {p.x * localScale_.x, p.y * localScale_.y, p.z * localScale_.z};
}

Vec2 Transform::Right() const { return Rotated({1, 0}, Rotation()); }
Vec2 Transform::Up() const { return Rotated({0, 1}, Rotation()); }

void Transform::Translate(Vec3 delta, Space space) {
    if (space == Space::World) {
        SetPosition(Position() + delta);
        return;
    }
    Vec2 xy = Rotated(delta.XY(), Rotation());
    SetPosition(Position() + Vec3{xy.x, xy.y, delta.z});
}

void Transform::RotateAround(Vec3 point, float degrees) {
    Vec3 pos = Position();
    Vec2 xy = Rotated((pos - point).XY(), degrees);
    SetPosition({point.x + xy.x, point.y + xy.y, pos.z});
    SetRotation(Rotation() + degrees);
}

void Transform::SetParent(Transform* parent, bool keepWorld) {
    if (parent == parent_ || parent == this) return;
    if (parent && parent->IsChildOf(this)) return;  // would make a cycle
    // World values must be read while the old parent is still linked.
    Vec3 pos = Position();
    float rot = Rotation();
    Vec3 scale = LossyScale();
    if (parent_) {
        auto& sib = parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    }
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    if (keepWorld) {
        // These setters convert through parent_, so they must follow the relinking.
        SetPosition(pos);
        SetRotation(rot);
        if (parent_) {
            Vec3 ps = parent_->LossyScale();
            // World scale 6 under parent scale 2 gives local 3; under a zero parent scale the
            // world value is kept.
            auto div = [](float a, float b) { return b != 0 ? a / b : a; };
            SetLocalScale({div(scale.x, ps.x), div(scale.y, ps.y), div(scale.z, ps.z)});
        } else {
            SetLocalScale(scale);
        }
    }
    Touch();
    // Comes last, once the links are settled, because it can run component callbacks.
    gameObject().OnParentChanged();
}

// Takes a path such as Body/Arm, one level per part. If several children share the first name,
// each is tried until the rest resolves.
Transform* Transform::Find(const std::string& name) const {
    auto slash = name.find('/');
    std::string head = slash == std::string::npos ? name : name.substr(0, slash);
    for (Transform* c : children_) {
        if (c->gameObject().name != head) continue;
        if (slash == std::string::npos) return c;
        if (Transform* t = c->Find(name.substr(slash + 1))) return t;
    }
    return nullptr;
}

int Transform::SiblingIndex() const {
    if (!parent_) return 0;
    auto& sib = parent_->children_;
    return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

void Transform::SetAsLastSibling() {
    if (!parent_) return;
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    sib.push_back(this);
}

// Also true for the transform itself.
bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

}  // namespace engine
