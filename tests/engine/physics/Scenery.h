#pragma once
#include <vector>

#include "ContactProbe.h"
#include "engine/runtime/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/RigidBody2D.h"

// Small builders for physics test scenes. Objects carry a ContactProbe.
namespace scenery {

/// A dynamic ball with a probe; no gravity unless asked.
inline engine::SceneObject& Ball(const char* name, engine::Vec2 at, float radius = 0.5f, float gravityScale = 0) {
    engine::SceneObject& o = engine::SceneObject::Create(name);
    o.transform().SetPosition(at);
    auto& rb = o.AddComponent<engine::RigidBody2D>();
    rb.gravityScale = gravityScale;
    o.AddComponent<engine::CircleCollider2D>().radius = radius;
    o.AddComponent<ContactProbe>();
    return o;
}

/// A body-less line of segments (a wall) with a probe.
inline engine::SceneObject& Wall(const char* name, std::vector<engine::Vec2> points) {
    engine::SceneObject& o = engine::SceneObject::Create(name);
    o.AddComponent<engine::EdgeCollider2D>().points = std::move(points);
    o.AddComponent<ContactProbe>();
    return o;
}

/// A body-less trigger disc with a probe.
inline engine::SceneObject& Field(const char* name, engine::Vec2 at, float radius, engine::Transform* parent = nullptr) {
    engine::SceneObject& o = engine::SceneObject::Create(name, parent);
    o.transform().SetPosition(at);
    auto& c = o.AddComponent<engine::CircleCollider2D>();
    c.radius = radius;
    c.isTrigger = true;
    o.AddComponent<ContactProbe>();
    return o;
}

inline ContactProbe& Probe(engine::SceneObject& o) { return *o.GetComponent<ContactProbe>(); }
inline engine::RigidBody2D& Body(engine::SceneObject& o) { return *o.GetComponent<engine::RigidBody2D>(); }

/// Frames of exactly one physics step each.
inline void Steps(engine::Engine& e, int n) {
    for (int i = 0; i < n; ++i) e.Frame(0.02f);
}

}  // namespace scenery
