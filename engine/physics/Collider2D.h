#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector.h"
#include "engine/data/Fields.h"
#include "engine/physics/PhysicsMaterial2D.h"

class b2Body;
class b2Fixture;

namespace engine {

class PhysicsSystem;
class RigidBody2D;
class ShapeBuilder;

/// Base of the colliders: the shape of an object in the physics world.
///
/// A collider on an object with a RigidBody2D is part of that body. A collider without one
/// follows its object's transform: a solid one (a wall) is fixed in place, moved only when code
/// moves its transform; a trigger rides a body that its transform drives, so it meets walls and
/// bodies alike (two such body-less triggers never meet each other, and a kinematic body never
/// meets a fixed wall). Switching the collider or its object off removes it from the world and
/// reports the exits of everything it touched. Shape, offset, trigger flag, material and the
/// object's scale may change at run time; the change takes effect at the next physics step.
class Collider2D : public Component {
public:
    /// Reports OnTriggerEnter / OnTriggerExit and lets bodies pass instead of colliding.
    bool isTrigger = false;
    /// Centre of the shape in the object's own axes (scaled with the object).
    Vec2 offset;
    /// Surface; when empty, the body's material is used, else bounciness 0 and friction 0.4.
    Ref<PhysicsMaterial2D> sharedMaterial;

    /// The body this collider belongs to (the RigidBody2D on its object), or empty.
    Ref<RigidBody2D> AttachedRigidbody() const;
    /// Whether this collider touches `other`, as of the last physics step.
    bool IsTouching(const Collider2D& other) const;
    /// Whether the collider has shapes in the physics world now (built at the first step after
    /// it is switched on).
    bool InWorld() const { return state_ == State::Live; }

    ~Collider2D() override;

protected:
    template <class T>
    static void DescribeCollider(Fields<T>& f) {
        f("isTrigger", &Collider2D::isTrigger);
        f("offset", &Collider2D::offset);
        f("sharedMaterial", &Collider2D::sharedMaterial);
    }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    /// Adds the shapes in the object's own axes; `scale` is the object's world scale.
    virtual void BuildShapes(ShapeBuilder& builder, Vec2 scale) const = 0;
    /// True when the type's own shape fields differ from the ones last built.
    virtual bool ShapeChanged() const = 0;
    /// Remembers the type's own shape fields as built.
    virtual void KeepShape() = 0;

private:
    friend class PhysicsSystem;
    friend class RigidBody2D;
    enum class State : uint8_t {
        Off,      // switched off (or not awake)
        Waiting,  // switched on, its body is switched off
        Pending,  // switched on, shapes made at the next step
        Live,     // shapes in the world
    };
    PhysicsSystem* system_ = nullptr;
    RigidBody2D* rigidbody_ = nullptr;
    b2Body* ownBody_ = nullptr;
    std::vector<b2Fixture*> fixtures_;
    State state_ = State::Off;
    size_t slot_ = 0;
    uint32_t id_ = 0;
    int pairCount_ = 0;
    // As last built.
    bool builtTrigger_ = false;
    Vec2 builtOffset_;
    Vec2 builtScale_;
    const PhysicsMaterial2D* builtMaterial_ = nullptr;
    float builtBounciness_ = 0;
    float builtFriction_ = 0;
    // Pose of the own body as last synchronised with the transform (degrees).
    Vec2 lastPosition_;
    float lastRotation_ = 0;
    bool badPose_ = false;  // its transform holds a value that is not a finite number (logged once)
};

}  // namespace engine
