#pragma once
#include <box2d/box2d.h>

#include <cstdint>

#include "engine/core/Vector.h"
#include "engine/physics/RigidbodyType2D.h"

namespace engine {

class Collider2D;
class Component;

/// What the physics system's own files share (PhysicsSystem.cpp, PhysicsPoses.cpp,
/// PhysicsContacts.cpp): conversions to and from Box2D and two pose helpers.
namespace physics_support {

inline b2Vec2 ToB2(Vec2 v) { return {v.x, v.y}; }
inline Vec2 FromB2(const b2Vec2& v) { return {v.x, v.y}; }

inline b2BodyType ToB2(RigidbodyType2D type) {
    switch (type) {
        case RigidbodyType2D::Kinematic: return b2_kinematicBody;
        case RigidbodyType2D::Static: return b2_staticBody;
        default: return b2_dynamicBody;
    }
}

inline Collider2D* ColliderOf(b2Fixture* f) { return reinterpret_cast<Collider2D*>(f->GetUserData().pointer); }

inline uint64_t PairKey(uint32_t a, uint32_t b) { return (static_cast<uint64_t>(a) << 32) | b; }

/// The transform's world pose; false (logged once per bad spell) when it is not finite.
bool ReadPose(const Component& owner, Vec2& pos, float& rot, bool& bad);
/// Wakes the bodies that touch or overlap a fixed body (it appeared, moved or changed shape).
void WakeAround(b2World& world, b2Body& body);

}  // namespace physics_support

}  // namespace engine
