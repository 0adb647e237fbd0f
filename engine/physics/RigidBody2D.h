#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector.h"
#include "engine/data/Fields.h"
#include "engine/physics/ForceMode2D.h"
#include "engine/physics/PhysicsMaterial2D.h"
#include "engine/physics/RigidbodyType2D.h"

class b2Body;

namespace engine {

class Collider2D;
class PhysicsSystem;

/// A body moved by the physics world; the colliders on its object are its shape.
///
/// The body is made at the first physics step after its object is switched on (a switched-off
/// copy in a pool costs nothing) and leaves the world while it is switched off, keeping its
/// velocity for the next switch-on. Every field may change at run time; the change reaches the
/// body before the next step (at once for the calls below). Code that moves or turns the
/// transform moves the body before the next step; after each step the body writes its pose
/// back into the transform. Switching the component itself off takes the body and its colliders
/// out of the world the same way. A body moves at most 2 units per step (100 units per second),
/// the physics world's limit.
class RigidBody2D : public Component {
public:
    RigidbodyType2D bodyType = RigidbodyType2D::Dynamic;
    /// Kilograms; values below 0.0001 count as 0.0001.
    float mass = 1;
    /// Slows the linear velocity: v *= 1 / (1 + step x linearDrag) each step.
    float linearDrag = 0;
    /// Slows the angular velocity the same way.
    float angularDrag = 0.05f;
    /// Multiplies the world's gravity (0, -9.81) for this body.
    float gravityScale = 1;
    /// Keeps the body from turning.
    bool freezeRotation = false;
    /// Surface for its colliders that have none of their own.
    Ref<PhysicsMaterial2D> sharedMaterial;

    static void Describe(Fields<RigidBody2D>& f);

    /// Units per second. Read in FixedUpdate, it is the velocity left by the previous step.
    Vec2 Velocity() const;
    void SetVelocity(Vec2 velocity);
    /// Degrees per second, counter-clockwise.
    float AngularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);
    /// Length of the velocity.
    float Speed() const { return Velocity().Length(); }

    /// Pushes the centre of mass: a force acts over the coming physics step only (call it every
    /// step for a continuous push), an impulse changes the velocity at once. Dynamic bodies only;
    /// ignored while the object is switched off.
    void AddForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);
    /// Turns the body (newton-metres, or an angular impulse); ignored with freezeRotation.
    void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);
    /// Moves the body to `position` during the next step, meeting what lies on the way (at most
    /// 2 units per step, the physics world's limit); its velocity is back to its own afterwards.
    void MovePosition(Vec2 position);

    /// World position and rotation (degrees) of the body.
    Vec2 Position() const;
    float Rotation() const;
    /// Whether the body is in the physics world now.
    bool IsSimulated() const { return body_ != nullptr; }
    bool IsSleeping() const;
    void WakeUp();

    ~RigidBody2D() override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class PhysicsSystem;
    friend class Collider2D;
    enum class State : uint8_t { Off, Pending, Live };
    struct Settings {
        RigidbodyType2D bodyType;
        float mass, linearDrag, angularDrag, gravityScale;
        bool freezeRotation;
        bool operator==(const Settings&) const = default;
    };
    /// The fields as the body uses them (a value that is not a finite number counts as its default).
    Settings Current() const;

    PhysicsSystem* system_ = nullptr;
    b2Body* body_ = nullptr;
    State state_ = State::Off;
    size_t slot_ = 0;
    std::vector<Collider2D*> colliders_;
    Settings applied_{};
    // Kept while there is no body, handed to the body when it is made.
    Vec2 velocity_;
    float angularVelocity_ = 0;
    Vec2 pendingForce_;
    float pendingTorque_ = 0;
    // Pose as last synchronised with the transform (world, degrees), and the body angle set then.
    Vec2 lastPosition_;
    float lastRotation_ = 0;
    float lastAngle_ = 0;
    bool badPose_ = false;  // its transform holds a value that is not a finite number (logged once)
    bool moving_ = false;
    Vec2 moveTarget_;
    Vec2 velocityBeforeMove_;
};

}  // namespace engine
