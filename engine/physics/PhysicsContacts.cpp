// Contacts of the physics system: the touching pairs Box2D reports during a step, the queue of
// their events, and the delivery to components after the step.
#include "engine/physics/PhysicsSystem.h"

#include <box2d/box2d.h>

#include <utility>

#include "engine/core/Guard.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/PhysicsSupport.h"
#include "engine/physics/RigidBody2D.h"

namespace engine {

using namespace physics_support;

namespace {

// Contact point and normal (from the contact's fixture A toward B) of a touching contact.
void ReadManifold(b2Contact* contact, Vec2& point, Vec2& normal) {
    b2WorldManifold wm;
    contact->GetWorldManifold(&wm);
    int n = contact->GetManifold()->pointCount;
    if (n > 0) {
        b2Vec2 p = wm.points[0];
        if (n > 1) p = 0.5f * (wm.points[0] + wm.points[1]);
        point = FromB2(p);
        normal = FromB2(wm.normal);
    } else {
        // Sensors have no manifold: take the line between the bodies.
        b2Vec2 pa = contact->GetFixtureA()->GetBody()->GetPosition();
        b2Vec2 pb = contact->GetFixtureB()->GetBody()->GetPosition();
        point = FromB2(0.5f * (pa + pb));
        normal = (FromB2(pb) - FromB2(pa)).Normalized();
    }
}

}  // namespace

bool PhysicsSystem::ShouldCollide(b2Fixture* fa, b2Fixture* fb) const {
    // Two triggers that only follow their transforms never meet (neither has a body).
    const Collider2D* a = ColliderOf(fa);
    const Collider2D* b = ColliderOf(fb);
    if (!a || !b) return true;
    return !(a->ownBody_ && a->builtTrigger_ && b->ownBody_ && b->builtTrigger_);
}

PhysicsSystem::Pair* PhysicsSystem::FindPair(uint64_t key) {
    auto it = pairIndex_.find(key);
    return it == pairIndex_.end() ? nullptr : &pairs_[it->second];
}

void PhysicsSystem::ErasePair(uint64_t key) {
    auto it = pairIndex_.find(key);
    if (it == pairIndex_.end()) return;
    uint32_t i = it->second;
    pairIndex_.erase(it);
    --pairs_[i].a->pairCount_;
    --pairs_[i].b->pairCount_;
    if (i + 1 != pairs_.size()) {
        pairs_[i] = pairs_.back();
        pairIndex_[pairs_[i].key] = i;
    }
    pairs_.pop_back();
}

Vec2 PhysicsSystem::VelocityOf(const Collider2D& c) const {
    if (c.rigidbody_ && c.rigidbody_->body_) return FromB2(c.rigidbody_->body_->GetLinearVelocity());
    return {};
}

void PhysicsSystem::ContactBegan(b2Contact* contact) {
    Collider2D* a = ColliderOf(contact->GetFixtureA());
    Collider2D* b = ColliderOf(contact->GetFixtureB());
    if (!a || !b || a == b) return;
    bool flip = a->id_ > b->id_;
    if (flip) std::swap(a, b);
    Vec2 point, normal;
    ReadManifold(contact, point, normal);
    if (flip) normal = -normal;
    uint64_t key = PairKey(a->id_, b->id_);
    if (Pair* p = FindPair(key)) {
        ++p->touching;
        p->limbo = false;
        p->contact = contact;
        p->point = point;
        p->normal = normal;
        return;
    }
    bool trigger = contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor();
    Pair p{a, b, key, ++nextSerial_, 1, trigger, false, stepIndex_, contact, point, normal};
    pairIndex_[key] = static_cast<uint32_t>(pairs_.size());
    pairs_.push_back(p);
    ++a->pairCount_;
    ++b->pairCount_;
    Vec2 relative = FromB2(contact->GetFixtureB()->GetBody()->GetLinearVelocity() -
                           contact->GetFixtureA()->GetBody()->GetLinearVelocity());
    if (flip) relative = -relative;
    events_.push_back({EventKind::Enter, trigger, a, b, key, p.serial, relative, point, normal});
}

void PhysicsSystem::ContactEnded(b2Contact* contact) {
    Collider2D* a = ColliderOf(contact->GetFixtureA());
    Collider2D* b = ColliderOf(contact->GetFixtureB());
    if (!a || !b || a == b) return;
    bool flip = a->id_ > b->id_;
    if (flip) std::swap(a, b);
    uint64_t key = PairKey(a->id_, b->id_);
    Pair* p = FindPair(key);
    if (!p) return;
    if (p->contact == contact) p->contact = nullptr;
    if (--p->touching > 0) return;
    p->touching = 0;
    if (keepContacts_) {
        if (!p->limbo) limbo_.push_back(key);
        p->limbo = true;
        return;
    }
    Vec2 relative = FromB2(contact->GetFixtureB()->GetBody()->GetLinearVelocity() -
                           contact->GetFixtureA()->GetBody()->GetLinearVelocity());
    QueueExit(*p, flip ? -relative : relative);
}

void PhysicsSystem::QueueExit(Pair& p, Vec2 relativeVelocity) {
    events_.push_back({EventKind::Exit, p.trigger, p.a, p.b, p.key, p.serial, relativeVelocity, p.point, p.normal});
    ErasePair(p.key);
}

void PhysicsSystem::ResolveLimbo() {
    std::vector<uint64_t> keys;
    keys.swap(limbo_);
    for (uint64_t k : keys) {
        Pair* p = FindPair(k);
        if (!p || !p->limbo) continue;
        p->limbo = false;
        if (p->touching == 0) QueueExit(*p, VelocityOf(*p->b) - VelocityOf(*p->a));
    }
}

void PhysicsSystem::ResolveLimboOf(const Collider2D& c) {
    if (limbo_.empty() || c.pairCount_ == 0) return;
    for (size_t i = 0; i < limbo_.size();) {
        Pair* p = FindPair(limbo_[i]);
        if (p && p->limbo && p->touching == 0 && (p->a == &c || p->b == &c)) {
            limbo_[i] = limbo_.back();
            limbo_.pop_back();
            QueueExit(*p, VelocityOf(*p->b) - VelocityOf(*p->a));
        } else {
            ++i;
        }
    }
}

void PhysicsSystem::QueueStays() {
    for (const Pair& p : pairs_)
        if (!p.trigger && p.touching > 0 && p.enterStep < stepIndex_)
            events_.push_back({EventKind::Stay, false, p.a, p.b, p.key, p.serial, {}, p.point, p.normal});
}

void PhysicsSystem::Dispatch() {
    if (dispatching_ || holdEvents_ || events_.empty()) return;
    dispatching_ = true;
    // Callbacks may add events (exits of what they switch off); they go out in this same pass.
    for (size_t i = 0; i < events_.size(); ++i) {
        Event e = events_[i];
        Deliver(e);
    }
    events_.clear();
    dispatching_ = false;
}

namespace {

template <class F>
void SendToAll(SceneObject& object, const char* callback, F&& call) {
    const auto& components = object.Components();
    size_t n = components.size();
    for (size_t i = 0; i < n && i < components.size(); ++i) {
        Component* c = components[i].get();
        if (!c->IsAlive()) continue;
        RunGuarded(c, callback, [&] { call(*c); });
    }
}

}  // namespace

void PhysicsSystem::Deliver(Event& e) {
    Collider2D* a = e.a;
    Collider2D* b = e.b;
    if (!a || !b || !a->IsAlive() || !b->IsAlive()) return;
    if (e.kind == EventKind::Stay) {
        // Still touching? A callback earlier in this pass may have ended it.
        Pair* p = FindPair(e.key);
        if (!p || p->serial != e.serial || p->touching == 0) return;
        if (p->contact) {
            Vec2 point, normal;
            ReadManifold(p->contact, point, normal);
            if (ColliderOf(p->contact->GetFixtureA()) != p->a) normal = -normal;
            p->point = point;
            p->normal = normal;
        }
        e.point = p->point;
        e.normal = p->normal;
        e.relativeVelocity = VelocityOf(*b) - VelocityOf(*a);
    }
    if (e.trigger) {
        bool enter = e.kind == EventKind::Enter;
        const char* name = enter ? "OnTriggerEnter" : "OnTriggerExit";
        if (e.kind == EventKind::Stay) return;
        SendToAll(a->gameObject(), name, [&](Component& c) { enter ? c.OnTriggerEnter(*b) : c.OnTriggerExit(*b); });
        if (!a->IsAlive() || !b->IsAlive()) return;
        SendToAll(b->gameObject(), name, [&](Component& c) { enter ? c.OnTriggerEnter(*a) : c.OnTriggerExit(*a); });
        return;
    }
    const char* name = e.kind == EventKind::Enter  ? "OnCollisionEnter"
                       : e.kind == EventKind::Stay ? "OnCollisionStay"
                                                   : "OnCollisionExit";
    auto send = [&](Collider2D& self, Collider2D& other, Vec2 relative, Vec2 normal) {
        Collision2D collision;
        collision.collider = Ref<Collider2D>(&other);
        collision.otherCollider = Ref<Collider2D>(&self);
        collision.gameObject = Ref<SceneObject>(&other.gameObject());
        collision.rigidbody = Ref<RigidBody2D>(other.rigidbody_);
        collision.otherRigidbody = Ref<RigidBody2D>(self.rigidbody_);
        collision.relativeVelocity = relative;
        collision.point = e.point;
        collision.normal = normal;
        SendToAll(self.gameObject(), name, [&](Component& c) {
            switch (e.kind) {
                case EventKind::Enter: c.OnCollisionEnter(collision); break;
                case EventKind::Stay: c.OnCollisionStay(collision); break;
                case EventKind::Exit: c.OnCollisionExit(collision); break;
            }
        });
    };
    // The pair's normal points from a toward b: toward the receiver is -normal for a.
    send(*a, *b, e.relativeVelocity, -e.normal);
    if (!a->IsAlive() || !b->IsAlive()) return;
    send(*b, *a, -e.relativeVelocity, e.normal);
}

}  // namespace engine
