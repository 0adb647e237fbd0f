/*
 * Gives game code its hold on a physics body. While the b2Body exists, reads and pushes go
 * straight to it; before that, velocities and pushes are kept in the component, and PhysicsSystem
 * hands them over when it builds the body in the next step. Awake ties the object's colliders to
 * this body, and switching on, switching off and destroying are passed on to the system, which
 * makes and ends the b2Body.
 */
#include "engine/physics/RigidBody2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/core/Excerpt.h"

namespace engine {

namespace {
// The same floor as in PhysicsSystem.cpp, so an impulse given before the body exists changes the
// speed as it would afterwards.
constexpr float kMinMass = 0.0001f;

float Or(float v, float fallback) { return std::isfinite(v) ? v : fallback; }

// A value that is not a finite number would break the physics world: it is refused and logged.
bool Refused(const RigidBody2D& rb, const char* call, bool finite) {
    if (!finite) Log::Error("RigidBody2D.{0} on '{1}': the value is not a finite number; ignored", call, Excerpt(rb.gameObject().name));
    return !finite;
}
bool Finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
}  // namespace

// Numbers that are not finite are replaced, so a NaN mass counts as 1. This also lets SyncSettings
// recognise unchanged settings, as a NaN would differ from itself on every step.
RigidBody2D::Settings RigidBody2D::Current() const {
    return {bodyType,       Or(mass, 1),         Or(linearDrag, 0), Or(angularDrag, 0.05f),
            Or(gravityScale, 1), freezeRotation};
}

void RigidBody2D::Describe(Fields<RigidBody2D>& f) {
    f("bodyType", &RigidBody2D::bodyType);
    f("mass", &RigidBody2D::mass);
    f("linearDrag", &RigidBody2D::linearDrag);
    f("angularDrag", &RigidBody2D::angularDrag);
    f("gravityScale", &RigidBody2D::gravityScale);
    f("freezeRotation", &RigidBody2D::freezeRotation);
    f("sharedMaterial", &RigidBody2D::sharedMaterial);
}

RigidBody2D::~RigidBody2D() {
    // The engine may be gone already, or another one may be running, so system_ is used only if it
    // is still the current engine's system. After OnDestroy the call finds nothing left to do.
    Engine* e = Engine::Current();
    if (system_ && e && e->GetSystem<PhysicsSystem>() == system_) system_->ForgetBody(*this);
}

void RigidBody2D::Awake() {
    system_ = &PhysicsSystem::Get();
    for (auto& c : gameObject().Components())
        if (auto* collider = dynamic_cast<Collider2D*>(c.get())) system_->AttachCollider(*this, *collider);
}

void RigidBody2D::OnEnable() { system_->EnableBody(*this); }

void RigidBody2D::OnDisable() { system_->DisableBody(*this); }

void RigidBody2D::OnDestroy() { system_->ForgetBody(*this); }

Vec2 RigidBody2D::Velocity() const {
    if (!body_) return velocity_;
    const b2Vec2& v = body_->GetLinearVelocity();
    return {v.x, v.y};
}

void RigidBody2D::SetVelocity(Vec2 velocity) {
    if (Refused(*this, "SetVelocity", Finite(velocity))) return;
    if (!body_) {
        velocity_ = velocity;
        return;
    }
    // Applies a type change made just before: Box2D ignores a velocity given to a static body, so
    // switching from Static to Dynamic and then calling this would otherwise lose it.
    system_->SyncSettings(*this);
    body_->SetLinearVelocity(b2Vec2(velocity.x, velocity.y));
}

float RigidBody2D::AngularVelocity() const {
    return body_ ? body_->GetAngularVelocity() * kRadToDeg : angularVelocity_;
}

void RigidBody2D::SetAngularVelocity(float degreesPerSecond) {
    if (Refused(*this, "SetAngularVelocity", std::isfinite(degreesPerSecond))) return;
    if (freezeRotation) degreesPerSecond = 0;
    if (!body_) {
        angularVelocity_ = degreesPerSecond;
        return;
    }
    system_->SyncSettings(*this);
    body_->SetAngularVelocity(degreesPerSecond * kDegToRad);
    if (degreesPerSecond != 0) body_->SetAwake(true);
}

void RigidBody2D::AddForce(Vec2 force, ForceMode2D mode) {
    if (Refused(*this, "AddForce", Finite(force))) return;
    if (body_) {
        system_->SyncSettings(*this);
        if (mode == ForceMode2D::Force)
            body_->ApplyForceToCenter(b2Vec2(force.x, force.y), true);
        else
            body_->ApplyLinearImpulseToCenter(b2Vec2(force.x, force.y), true);
        return;
    }
    // Switched on but not in the world yet: the push waits for the body.
    if (state_ != State::Pending || bodyType != RigidbodyType2D::Dynamic) return;
    // A force waits for BuildBody, while an impulse turns into speed at once: 6 on a mass of 2
    // adds 3 units per second.
    if (mode == ForceMode2D::Force)
        pendingForce_ += force;
    else
        velocity_ += force / std::max(kMinMass, Current().mass);
}

void RigidBody2D::AddTorque(float torque, ForceMode2D mode) {
    if (Refused(*this, "AddTorque", std::isfinite(torque))) return;
    if (freezeRotation) return;
    if (body_) {
        system_->SyncSettings(*this);
        if (mode == ForceMode2D::Force)
            body_->ApplyTorque(torque, true);
        else
            body_->ApplyAngularImpulse(torque, true);
        return;
    }
    if (state_ != State::Pending || bodyType != RigidbodyType2D::Dynamic) return;
    // With a fixed step of 0.02 s, an angular impulse of 0.1 becomes a torque of 5, which gives
    // 0.1 back over that step.
    if (mode == ForceMode2D::Force) pendingTorque_ += torque;
    // An angular impulse before the body exists would need its inertia; it waits as a torque
    // of the same effect over the first step.
    else pendingTorque_ += torque / Time::fixedDeltaTime();
}

void RigidBody2D::MovePosition(Vec2 position) {
    if (Refused(*this, "MovePosition", Finite(position))) return;
    if (!body_) {
        Vec3 p = transform().Position();
        transform().SetPosition({position.x, position.y, p.z});
        return;
    }
    // Only noted here; SyncBodyPose carries it out in the next step, and a second call before then
    // replaces the target.
    moving_ = true;
    moveTarget_ = position;
}

Vec2 RigidBody2D::Position() const {
    if (!body_) return transform().Position().XY();
    // The body's own place, which a transform moved by code reaches only in the next step.
    const b2Vec2& p = body_->GetPosition();
    return {p.x, p.y};
}

float RigidBody2D::Rotation() const { return body_ ? body_->GetAngle() * kRadToDeg : transform().Rotation(); }

bool RigidBody2D::IsSleeping() const { return body_ && !body_->IsAwake(); }

void RigidBody2D::WakeUp() {
    if (body_) body_->SetAwake(true);
}

QUORVEL_COMPONENT(RigidBody2D);

}  // namespace engine
