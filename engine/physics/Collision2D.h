#pragma once
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Vector.h"

namespace engine {

class Collider2D;
class RigidBody2D;

/// What a component learns about a contact of its object (OnCollisionEnter, Stay, Exit).
/// Everything but `otherCollider` and `otherRigidbody` describes the other side.
struct Collision2D {
    /// The collider that was touched, on the other object.
    Ref<Collider2D> collider;
    /// The receiving object's own collider in this contact.
    Ref<Collider2D> otherCollider;
    /// The other object.
    Ref<SceneObject> gameObject;
    /// The other object's body; empty when its collider has none.
    Ref<RigidBody2D> rigidbody;
    /// The receiving object's own body; empty when its collider has none.
    Ref<RigidBody2D> otherRigidbody;
    /// Velocity of the other side minus the own one (units per second): at the moment the contact
    /// began for Enter, at the end of the step for Stay and Exit.
    Vec2 relativeVelocity;
    /// A world point of the contact (the last one known for Exit).
    Vec2 point;
    /// Unit normal of the contact, pointing from the other collider toward the own one.
    Vec2 normal;

    /// Tag of the other object.
    const std::string& tag() const { return gameObject->tag; }
};

}  // namespace engine
