/*
 * Keeps a Box2D world in step with the rigid body and collider components. Switching a component
 * on only puts it on a pending list; the next PhysicsStep builds its body and fixtures, copies
 * changed settings, poses and shapes into the world, steps it, writes poses back and lets the
 * queued events out. A collider hangs on its RigidBody2D's body, or on one of its own when it has
 * none. Pending and Live components sit in a list, while Waiting colliders (their RigidBody2D is
 * off) and Off ones sit in none.
 */
#include "engine/physics/PhysicsSystem.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/ContactRecorder.h"
#include "engine/physics/PhysicsSupport.h"
#include "engine/physics/RigidBody2D.h"
#include "engine/physics/ShapeBuilder.h"
#include "engine/core/Excerpt.h"

namespace engine {

using namespace physics_support;

namespace {

constexpr float kMinMass = 0.0001f;
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;

// An axis that is not finite counts as 1, so a scale of (NaN, 2) gives (1, 2). A NaN never equals
// itself, so with it SyncCollider would see a new scale and rebuild the collider on every step.
Vec2 Scale2D(const Transform& t) {
    Vec3 s = t.LossyScale();
    return {std::isfinite(s.x) ? s.x : 1.0f, std::isfinite(s.y) ? s.y : 1.0f};
}

}  // namespace

// ---- set-up -------------------------------------------------------------------------------------

PhysicsSystem::PhysicsSystem(Engine&)
    : world_(std::make_unique<b2World>(b2Vec2(0.0f, -9.81f))), recorder_(std::make_unique<ContactRecorder>(*this)) {
    world_->SetContactListener(recorder_.get());
    world_->SetContactFilter(recorder_.get());
}

// recorder_ is declared after world_ and so is destroyed first; the world has to let go of it
// before that.
PhysicsSystem::~PhysicsSystem() {
    world_->SetContactListener(nullptr);
    world_->SetContactFilter(nullptr);
}

PhysicsSystem& PhysicsSystem::Get() {
    auto* s = Engine::Get().GetSystem<PhysicsSystem>();
    ENGINE_ASSERT(s != nullptr, "the physics system is not registered");
    return *s;
}

Vec2 PhysicsSystem::Gravity() const { return FromB2(world_->GetGravity()); }

void PhysicsSystem::SetGravity(Vec2 gravity) { world_->SetGravity(ToB2(gravity)); }

int PhysicsSystem::BodyCount() const { return world_->GetBodyCount(); }

// A pair in limbo still counts, since it lost its contacts only to a rebuild and the step has yet
// to decide on it.
int PhysicsSystem::TouchingPairCount() const {
    int n = 0;
    for (const Pair& p : pairs_)
        if (p.touching > 0 || p.limbo) ++n;
    return n;
}

bool PhysicsSystem::IsTouching(const Collider2D& a, const Collider2D& b) const {
    // CreateFixtures gives out ids from 1 up, so 0 means the collider was never built and cannot
    // have a pair. The lower id goes first, whichever way round the caller passes them: ids 7 and
    // 3 look up PairKey(3, 7).
    if (!a.id_ || !b.id_ || &a == &b) return false;
    uint64_t key = a.id_ < b.id_ ? PairKey(a.id_, b.id_) : PairKey(b.id_, a.id_);
    auto it = pairIndex_.find(key);
    return it != pairIndex_.end() && (pairs_[it->second].touching > 0 || pairs_[it->second].limbo);
}

// slot_ remembers the item's index so that ListRemove needs no search. There is one slot_ per
// item, so an item has to leave its old list before it joins a new one.
template <class T>
void PhysicsSystem::ListAdd(std::vector<T*>& list, T& item) {
    item.slot_ = list.size();
    list.push_back(&item);
}

// Constant time: the last item moves into the gap, so the order is not kept. Removing A from [A,
// B, C] leaves [C, B] with C's slot_ at 0. An item that is itself the last is written over itself
// and popped.
template <class T>
void PhysicsSystem::ListRemove(std::vector<T*>& list, T& item) {
    size_t i = item.slot_;
    ENGINE_ASSERT(i < list.size() && list[i] == &item, "physics list out of step");
    T* last = list.back();
    list[i] = last;
    last->slot_ = i;
    list.pop_back();
}

// ---- component hooks ----------------------------------------------------------------------------

void PhysicsSystem::EnableBody(RigidBody2D& rb) {
    if (rb.state_ != RigidBody2D::State::Off) return;
    rb.state_ = RigidBody2D::State::Pending;
    ListAdd(pendingBodies_, rb);
}

void PhysicsSystem::DisableBody(RigidBody2D& rb) {
    // No b2Body exists yet, so it is enough to leave the lists. Forces and torques that waited are
    // dropped, while velocity_ stays for the next time the body is switched on.
    if (rb.state_ == RigidBody2D::State::Pending) {
        ListRemove(pendingBodies_, rb);
        rb.state_ = RigidBody2D::State::Off;
        rb.pendingForce_ = {};
        rb.pendingTorque_ = 0;
        for (Collider2D* c : rb.colliders_)
            if (c->state_ == Collider2D::State::Pending) {
                ListRemove(pendingColliders_, *c);
                c->state_ = Collider2D::State::Waiting;
            }
        return;
    }
    if (rb.state_ != RigidBody2D::State::Live) return;
    // Saved so that BuildBody can start the next b2Body with the speeds this one had.
    rb.velocity_ = FromB2(rb.body_->GetLinearVelocity());
    rb.angularVelocity_ = rb.body_->GetAngularVelocity() * kRadToDeg;
    for (Collider2D* c : rb.colliders_) {
        if (c->state_ == Collider2D::State::Live) {
            ListRemove(colliders_, *c);
            c->fixtures_.clear();  // they go with the body
        } else if (c->state_ == Collider2D::State::Pending) {
            ListRemove(pendingColliders_, *c);
        }
        if (c->state_ != Collider2D::State::Off) c->state_ = Collider2D::State::Waiting;
    }
    ListRemove(bodies_, rb);
    b2Body* body = rb.body_;
    rb.body_ = nullptr;
    rb.state_ = RigidBody2D::State::Off;
    rb.moving_ = false;
    world_->DestroyBody(body);  // reports the end of every touching contact
    for (Collider2D* c : rb.colliders_) ResolveLimboOf(*c);
    Dispatch();
}

void PhysicsSystem::AttachCollider(RigidBody2D& rb, Collider2D& c) {
    if (c.rigidbody_ == &rb) return;
    if (c.rigidbody_) {
        Log::Warning("'{0}' has more than one RigidBody2D; its {1} stays with the first", Excerpt(rb.gameObject().name),
                     c.TypeName());
        return;
    }
    // A collider that had a body of its own moves onto the new one.
    if (c.state_ == Collider2D::State::Live) {
        DestroyFixtures(c);
        ResolveLimboOf(c);
        c.state_ = Collider2D::State::Waiting;
    } else if (c.state_ == Collider2D::State::Pending) {
        ListRemove(pendingColliders_, c);
        c.state_ = Collider2D::State::Waiting;
    }
    c.rigidbody_ = &rb;
    rb.colliders_.push_back(&c);
    // With the body Pending, BuildBody picks the collider up; with it Live, BuildPending adds the
    // fixtures to the existing body. With it Off, the collider keeps Waiting.
    if (c.state_ == Collider2D::State::Waiting && rb.state_ != RigidBody2D::State::Off) {
        c.state_ = Collider2D::State::Pending;
        ListAdd(pendingColliders_, c);
    }
    Dispatch();
}

void PhysicsSystem::DetachColliders(RigidBody2D& rb) {
    // The colliders stay on the object without a body: each gets one of its own.
    for (Collider2D* c : rb.colliders_) {
        // The body is off by now, so a collider here is either Waiting or Off. With rigidbody_
        // cleared, BuildPending sends the Waiting ones to BuildOwnBody.
        c->rigidbody_ = nullptr;
        if (c->state_ == Collider2D::State::Waiting) {
            c->state_ = Collider2D::State::Pending;
            ListAdd(pendingColliders_, *c);
        }
    }
    rb.colliders_.clear();
}

void PhysicsSystem::ForgetBody(RigidBody2D& rb) {
    if (rb.state_ != RigidBody2D::State::Off) DisableBody(rb);
    DetachColliders(rb);
}

void PhysicsSystem::EnableCollider(Collider2D& c) {
    if (c.state_ != Collider2D::State::Off) return;
    if (c.rigidbody_ && c.rigidbody_->state_ == RigidBody2D::State::Off) {
        c.state_ = Collider2D::State::Waiting;
        return;
    }
    c.state_ = Collider2D::State::Pending;
    ListAdd(pendingColliders_, c);
}

void PhysicsSystem::DisableCollider(Collider2D& c) {
    switch (c.state_) {
        case Collider2D::State::Pending: ListRemove(pendingColliders_, c); break;
        case Collider2D::State::Live:
            // DestroyFixtures takes the collider out of colliders_ only while state_ still says
            // Live, so state_ changes after it. Box2D recomputes the body's mass from the shapes'
            // density when a fixture goes, hence ApplyMass puts the component's mass back.
            DestroyFixtures(c);
            if (c.rigidbody_ && c.rigidbody_->body_) ApplyMass(*c.rigidbody_);
            break;
        default: break;
    }
    c.state_ = Collider2D::State::Off;
    ResolveLimboOf(c);
    Dispatch();
}

void PhysicsSystem::ForgetCollider(Collider2D& c) {
    // Goes first because it takes the fixtures, whose user data points at this collider, out of
    // the world.
    if (c.state_ != Collider2D::State::Off) DisableCollider(c);
    if (c.rigidbody_) {
        auto& list = c.rigidbody_->colliders_;
        list.erase(std::remove(list.begin(), list.end(), &c), list.end());
        c.rigidbody_ = nullptr;
    }
    // Nothing may point at it once it is gone.
    for (Event& e : events_)
        if (e.a == &c || e.b == &c) e.a = e.b = nullptr;
    if (c.pairCount_ > 0) {
        std::vector<uint64_t> keys;
        for (const Pair& p : pairs_)
            if (p.a == &c || p.b == &c) keys.push_back(p.key);
        for (uint64_t k : keys) ErasePair(k);
    }
    c.system_ = nullptr;
}

// ---- building -----------------------------------------------------------------------------------

void PhysicsSystem::BuildPending() {
    // Bodies first: they take their waiting and pending colliders along.
    while (!pendingBodies_.empty()) BuildBody(*pendingBodies_.back());
    while (!pendingColliders_.empty()) {
        Collider2D& c = *pendingColliders_.back();
        // Has to come before the ListAdd below, which overwrites slot_.
        ListRemove(pendingColliders_, c);
        if (c.rigidbody_) {
            RigidBody2D& rb = *c.rigidbody_;
            if (!rb.body_) {  // its body went off meanwhile; it brings the collider along later
                c.state_ = Collider2D::State::Waiting;
                continue;
            }
            CreateFixtures(c, *rb.body_);
            ApplyMass(rb);
        } else {
            BuildOwnBody(c);
        }
        c.state_ = Collider2D::State::Live;
        ListAdd(colliders_, c);
    }
}

void PhysicsSystem::BuildBody(RigidBody2D& rb) {
    ListRemove(pendingBodies_, rb);
    Vec2 pos;
    float rot;
    // A pose that is not finite puts the body at the origin; SyncBodyPose moves it once the
    // transform is finite again.
    if (!ReadPose(rb, pos, rot, rb.badPose_)) pos = {}, rot = 0;
    RigidBody2D::Settings settings = rb.Current();
    b2BodyDef def;
    def.type = ToB2(settings.bodyType);
    def.position = ToB2(pos);
    def.angle = rot * kDegToRad;
    def.linearVelocity = ToB2(rb.velocity_);
    def.angularVelocity = settings.freezeRotation ? 0.0f : rb.angularVelocity_ * kDegToRad;
    def.linearDamping = std::max(0.0f, settings.linearDrag);
    def.angularDamping = std::max(0.0f, settings.angularDrag);
    def.gravityScale = settings.gravityScale;
    def.fixedRotation = settings.freezeRotation;
    rb.body_ = world_->CreateBody(&def);
    rb.applied_ = settings;
    rb.lastPosition_ = pos;
    rb.lastRotation_ = rot;
    rb.lastAngle_ = def.angle;
    rb.state_ = RigidBody2D::State::Live;
    ListAdd(bodies_, rb);
    for (Collider2D* c : rb.colliders_) {
        // The state stays Pending after leaving the list, so the next line lets the collider
        // through; an Off one is skipped.
        if (c->state_ == Collider2D::State::Pending) ListRemove(pendingColliders_, *c);
        if (c->state_ != Collider2D::State::Pending && c->state_ != Collider2D::State::Waiting) continue;
        CreateFixtures(*c, *rb.body_);
        c->state_ = Collider2D::State::Live;
        ListAdd(colliders_, *c);
    }
    ApplyMass(rb);
    if (def.type == b2_staticBody) WakeAround(*world_, *rb.body_);
    if (rb.pendingForce_ != Vec2{}) rb.body_->ApplyForceToCenter(ToB2(rb.pendingForce_), true);
    if (rb.pendingTorque_ != 0) rb.body_->ApplyTorque(rb.pendingTorque_, true);
    rb.pendingForce_ = {};
    rb.pendingTorque_ = 0;
}

void PhysicsSystem::BuildOwnBody(Collider2D& c) {
    Vec2 pos;
    float rot;
    if (!ReadPose(c, pos, rot, c.badPose_)) pos = {}, rot = 0;
    b2BodyDef def;
    def.position = ToB2(pos);
    def.angle = rot * kDegToRad;
    if (c.isTrigger) {
        // Driven by its transform; dynamic so that it also meets fixed walls. Its shapes are all
        // sensors, so nothing pushes it.
        def.type = b2_dynamicBody;
        def.gravityScale = 0;
        def.fixedRotation = true;
        // SyncOwnBodyPose moves a trigger's body without waking it, so if it slept, overlaps with
        // fixed or sleeping bodies at its new place would go unnoticed.
        def.allowSleep = false;
    } else {
        def.type = b2_staticBody;
    }
    c.ownBody_ = world_->CreateBody(&def);
    c.lastPosition_ = pos;
    c.lastRotation_ = rot;
    CreateFixtures(c, *c.ownBody_);
    if (def.type == b2_staticBody) WakeAround(*world_, *c.ownBody_);
}

namespace {
const PhysicsMaterial2D* MaterialOf(const Collider2D& c, const RigidBody2D* rb) {
    if (const PhysicsMaterial2D* m = c.sharedMaterial.Get()) return m;
    return rb ? rb->sharedMaterial.Get() : nullptr;
}
// Brings the material into range: a bounciness of 1.5 gives 1, a friction of -0.2 gives 0. Without
// a material the results match a default PhysicsMaterial2D, 0 and 0.4.
float Bounciness(const PhysicsMaterial2D* m) { return m ? std::clamp(m->bounciness, 0.0f, 1.0f) : 0.0f; }
float Friction(const PhysicsMaterial2D* m) { return m ? std::max(0.0f, m->friction) : 0.4f; }
}  // namespace

void PhysicsSystem::CreateFixtures(Collider2D& c, b2Body& body) {
    if (!c.id_) c.id_ = ++nextId_;
    Vec2 scale = Scale2D(c.transform());
    const PhysicsMaterial2D* material = MaterialOf(c, c.rigidbody_);
    b2FixtureDef def;
    def.density = 1;  // the body's mass is set from RigidBody2D::mass afterwards
    def.isSensor = c.isTrigger;
    def.friction = Friction(material);
    def.restitution = Bounciness(material);
    def.userData.pointer = reinterpret_cast<uintptr_t>(&c);
    ShapeBuilder builder(body, def, c.fixtures_);
    c.BuildShapes(builder, scale);
    if (builder.Adjusted() > 0)
        Log::Warning("{0} on '{1}' has a part smaller than {2} units or not a finite number; it was enlarged or "
                     "left out",
                     c.TypeName(), Excerpt(c.gameObject().name), ShapeBuilder::kMinSize);
    for (const std::string& field : builder.Bounded())
        Log::Warning("{0} on '{1}': field '{2}' (with the object's scale) reaches beyond {3} units, the most for a "
                     "{4} shape; it was bounded to {3}",
                     c.TypeName(), Excerpt(c.gameObject().name), field, builder.MaxSize(),
                     body.GetType() == b2_staticBody ? "fixed" : "moving");
    // What the fixtures were made from, for SyncCollider to compare with the current values in
    // each step. Bounciness and friction are stored as the material has them, before clamping,
    // because SyncCollider reads them that way.
    c.builtTrigger_ = c.isTrigger;
    c.builtOffset_ = c.offset;
    c.builtScale_ = scale;
    c.builtMaterial_ = material;
    c.builtBounciness_ = material ? material->bounciness : 0.0f;
    c.builtFriction_ = material ? material->friction : 0.4f;
    c.KeepShape();
}

void PhysicsSystem::DestroyFixtures(Collider2D& c) {
    if (c.state_ == Collider2D::State::Live) ListRemove(colliders_, c);
    if (c.ownBody_) {
        b2Body* body = c.ownBody_;
        // Cleared before the body goes: DestroyBody reports ended contacts through the listener
        // while it runs, and by then the collider must not point at dying objects.
        c.ownBody_ = nullptr;
        c.fixtures_.clear();
        world_->DestroyBody(body);
        return;
    }
    std::vector<b2Fixture*> fixtures;
    fixtures.swap(c.fixtures_);
    for (b2Fixture* f : fixtures) f->GetBody()->DestroyFixture(f);
}

void PhysicsSystem::ApplyMass(RigidBody2D& rb) {
    b2Body* body = rb.body_;
    if (!body || body->GetType() != b2_dynamicBody) return;
    // Shapes have density 1: their mass data gives the centre and the inertia, scaled to `mass`.
    body->ResetMassData();
    b2MassData md;
    body->GetMassData(&md);
    float m = std::max(kMinMass, rb.Current().mass);
    if (md.mass > 0) {
        // Inertia is proportional to mass, so it is scaled before md.mass is overwritten: shapes
        // with mass 4 and inertia 2 under a body mass of 1 give 2 * 1 / 4 = 0.5.
        md.I *= m / md.mass;
        md.mass = m;
    } else {
        md.mass = m;
        md.center.SetZero();
        md.I = m * 0.125f;  // a disc of radius 0.5
    }
    body->SetMassData(&md);
}

// Code may change the component's public fields between steps; this brings the differences to the
// body. It runs in each step and also before calls such as SetVelocity or AddForce, so that they
// act on the current type and mass.
void PhysicsSystem::SyncSettings(RigidBody2D& rb) {
    if (!rb.body_) return;
    RigidBody2D::Settings now = rb.Current();
    if (now == rb.applied_) return;
    b2Body* body = rb.body_;
    const RigidBody2D::Settings& old = rb.applied_;
    if (now.bodyType != old.bodyType) {
        keepContacts_ = true;  // contacts are remade by the type change, not ended
        body->SetType(ToB2(now.bodyType));
        keepContacts_ = false;
    }
    if (now.linearDrag != old.linearDrag) body->SetLinearDamping(std::max(0.0f, now.linearDrag));
    if (now.angularDrag != old.angularDrag) body->SetAngularDamping(std::max(0.0f, now.angularDrag));
    if (now.gravityScale != old.gravityScale) {
        body->SetGravityScale(now.gravityScale);
        body->SetAwake(true);
    }
    if (now.freezeRotation != old.freezeRotation) body->SetFixedRotation(now.freezeRotation);
    // SetType and SetFixedRotation make Box2D recompute the mass from the shapes, so those changes
    // need ApplyMass just as a new mass does.
    if (now.mass != old.mass || now.bodyType != old.bodyType || now.freezeRotation != old.freezeRotation)
        ApplyMass(rb);
    // Comes last, since old refers to this very member.
    rb.applied_ = now;
}

void PhysicsSystem::SyncCollider(Collider2D& c) {
    Vec2 scale = Scale2D(c.transform());
    bool triggerChanged = c.isTrigger != c.builtTrigger_;
    bool shapeChanged = scale != c.builtScale_ || c.offset != c.builtOffset_ || c.ShapeChanged();
    if (triggerChanged || shapeChanged) {
        // A new size keeps the contacts that still touch after the step; a new trigger flag
        // ends them (the events change kind).
        keepContacts_ = !triggerChanged;
        // The body is remade along with the shapes because isTrigger decides its type. The
        // collider stays Live and keeps its slot in colliders_, which PhysicsStep is walking at
        // this point.
        if (c.ownBody_) {
            b2Body* old = c.ownBody_;
            c.ownBody_ = nullptr;
            c.fixtures_.clear();
            world_->DestroyBody(old);
            BuildOwnBody(c);
        } else {
            b2Body* body = c.rigidbody_->body_;
            for (b2Fixture* f : c.fixtures_) body->DestroyFixture(f);
            c.fixtures_.clear();
            CreateFixtures(c, *body);
            ApplyMass(*c.rigidbody_);
            body->SetAwake(true);
        }
        keepContacts_ = false;
        return;
    }
    const PhysicsMaterial2D* material = MaterialOf(c, c.rigidbody_);
    float bounciness = material ? material->bounciness : 0.0f;
    float friction = material ? material->friction : 0.4f;
    // The values are compared as well as the pointer, since a shared material can be edited in
    // place.
    if (material == c.builtMaterial_ && bounciness == c.builtBounciness_ && friction == c.builtFriction_) return;
    c.builtMaterial_ = material;
    c.builtBounciness_ = bounciness;
    c.builtFriction_ = friction;
    for (b2Fixture* f : c.fixtures_) {
        f->SetRestitution(Bounciness(material));
        f->SetFriction(Friction(material));
    }
    // Contacts keep the mix of their start; renew it for the ones that exist.
    if (c.fixtures_.empty()) return;
    // All fixtures of a collider sit on one body, so the first one leads to its contacts. That
    // body may carry other colliders, whose contacts are left alone.
    for (b2ContactEdge* e = c.fixtures_.front()->GetBody()->GetContactList(); e; e = e->next) {
        Collider2D* a = ColliderOf(e->contact->GetFixtureA());
        Collider2D* b = ColliderOf(e->contact->GetFixtureB());
        if (a == &c || b == &c) {
            e->contact->ResetRestitution();
            e->contact->ResetFriction();
        }
    }
}

// ---- the step -----------------------------------------------------------------------------------

void PhysicsSystem::PhysicsStep(float dt) {
    ++stepIndex_;
    // The loops below walk bodies_ and colliders_; a contact callback run in between could switch
    // objects on or off and change those lists.
    holdEvents_ = true;
    BuildPending();
    for (RigidBody2D* rb : bodies_) {
        // Settings go before the pose: SyncBodyPose treats a static body differently, so the type
        // must be current.
        SyncSettings(*rb);
        SyncBodyPose(*rb, dt);
    }
    for (Collider2D* c : colliders_) {
        SyncCollider(*c);
        if (c->ownBody_) SyncOwnBodyPose(*c);
    }
    world_->Step(dt, kVelocityIterations, kPositionIterations);
    // SyncBodyPose gave these bodies the speed that reaches the MovePosition target in one step
    // (0.3 units in 0.02 s is 15 units per second). It is meant for this step only, so the earlier
    // velocity comes back.
    for (RigidBody2D* rb : bodies_)
        if (rb->moving_) {
            rb->body_->SetLinearVelocity(ToB2(rb->velocityBeforeMove_));
            rb->moving_ = false;
        }
    WriteBack();
    // Has to follow the world's step, which finds the contacts of remade shapes; only then is it
    // known which limbo pairs touch again.
    ResolveLimbo();
    QueueStays();
    // Events are released after the poses are written, so callbacks see the transforms of this
    // step.
    holdEvents_ = false;
    Dispatch();
}

QUORVEL_SYSTEM(PhysicsSystem, 20);

}  // namespace engine
