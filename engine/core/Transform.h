#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Vector.h"

namespace engine {

enum class Space { Self, World };

/// Position, rotation about z (degrees, counter-clockwise) and scale, with a parent and children.
/// World values are computed through the parents; setters of world values convert into the parent's space.
class Transform : public Component {
public:
    Vec3 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 p) { localPosition_ = p; Touch(); }
    float LocalRotation() const { return localRotation_; }
    void SetLocalRotation(float degrees) { localRotation_ = degrees; Touch(); }
    Vec3 LocalScale() const { return localScale_; }
    void SetLocalScale(Vec3 s) { localScale_ = s; Touch(); }

    Vec3 Position() const;
    void SetPosition(Vec3 world);
    /// World rotation about z in degrees.
    float Rotation() const;
    void SetRotation(float worldDegrees);
    Vec3 LossyScale() const;

    /// Local +x and +y axes in world space (unit length).
    Vec2 Right() const;
    Vec2 Up() const;

    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;

    /// Moves by `delta`, in own axes (Space::Self, following rotation and scale is not applied) or world axes.
    void Translate(Vec3 delta, Space space = Space::Self);
    /// Turns about the own z axis.
    void Rotate(float degrees) { SetLocalRotation(localRotation_ + degrees); }
    /// Turns around a world point about the world z axis, moving and rotating.
    void RotateAround(Vec3 point, float degrees);

    Transform* Parent() const { return parent_; }
    /// Re-parents; with keepWorld the world pose is unchanged, otherwise the local values are kept.
    void SetParent(Transform* parent, bool keepWorld = true);
    int ChildCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int i) const { return children_.at(static_cast<size_t>(i)); }
    const std::vector<Transform*>& Children() const { return children_; }
    /// Direct child by name, or "a/b" paths; null when absent.
    Transform* Find(const std::string& name) const;
    int SiblingIndex() const;
    void SetAsLastSibling();
    bool IsChildOf(const Transform* other) const;

    /// Grows whenever this transform's local pose is written (physics uses it to notice code moves).
    unsigned Version() const { return version_; }

private:
    friend class SceneObject;
    friend class Engine;
    void Touch() { ++version_; }
    Vec3 localPosition_{};
    float localRotation_ = 0;
    Vec3 localScale_{1, 1, 1};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    unsigned version_ = 0;
};

}  // namespace engine
