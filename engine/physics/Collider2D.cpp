/*
 * Passes the component's life-cycle calls to the physics system; Awake must come first, as the
 * enable, disable and destroy hooks use the pointer it sets.
 */
#include "engine/physics/Collider2D.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/RigidBody2D.h"

namespace engine {

Collider2D::~Collider2D() {
    Engine* e = Engine::Current();
    // The engine or its physics system may be gone by now, so the stored pointer is used only
    // while it is still the registered system.
    if (system_ && e && e->GetSystem<PhysicsSystem>() == system_) system_->ForgetCollider(*this);
}

Ref<RigidBody2D> Collider2D::AttachedRigidbody() const { return Ref<RigidBody2D>(rigidbody_); }

bool Collider2D::IsTouching(const Collider2D& other) const { return system_ && system_->IsTouching(*this, other); }

void Collider2D::Awake() {
    system_ = &PhysicsSystem::Get();
    if (auto* rb = gameObject().GetComponent<RigidBody2D>()) system_->AttachCollider(*rb, *this);
}

void Collider2D::OnEnable() { system_->EnableCollider(*this); }

void Collider2D::OnDisable() { system_->DisableCollider(*this); }

void Collider2D::OnDestroy() { system_->ForgetCollider(*this); }

}  // namespace engine
