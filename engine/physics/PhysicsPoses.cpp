// Pose sync of the physics system: transforms to bodies before a step, bodies back to
// transforms after it.
#include "engine/physics/PhysicsSystem.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsSupport.h"
#include "engine/physics/RigidBody2D.h"
#include "engine/core/Excerpt.h"

namespace engine {

using namespace physics_support;

namespace {

int Depth(const Transform& t) {
    int d = 0;
    for (const Transform* p = t.Parent(); p; p = p->Parent()) ++d;
    return d;
}

// Sleeping bodies are not tested against fixed ones: a fixed body that appears, moves or changes
// shape wakes the bodies around it, so that their contacts are found.
class Waker : public b2QueryCallback {
public:
    bool ReportFixture(b2Fixture* f) override {
        f->GetBody()->SetAwake(true);
        return true;
    }
};

}  // namespace

namespace physics_support {

// The transform's world pose; false (logged once per bad spell) when it is not finite, which
// the physics world cannot take.
bool ReadPose(const Component& owner, Vec2& pos, float& rot, bool& bad) {
    const Transform& t = owner.transform();
    pos = t.Position().XY();
    rot = t.Rotation();
    bool finite = std::isfinite(pos.x) && std::isfinite(pos.y) && std::isfinite(rot);
    if (!finite && !bad)
        Log::Error("{0} on '{1}': its position or rotation is not a finite number; the body stays where it was",
                   owner.TypeName(), Excerpt(owner.gameObject().name));
    bad = !finite;
    return finite;
}

void WakeAround(b2World& world, b2Body& body) {
    for (b2ContactEdge* e = body.GetContactList(); e; e = e->next) e->other->SetAwake(true);
    Waker waker;
    for (b2Fixture* f = body.GetFixtureList(); f; f = f->GetNext())
        for (int i = 0; i < f->GetShape()->GetChildCount(); ++i) world.QueryAABB(&waker, f->GetAABB(i));
}

}  // namespace physics_support

void PhysicsSystem::SyncBodyPose(RigidBody2D& rb, float dt) {
    Transform& t = rb.transform();
    Vec2 pos = t.Position().XY();
    float rot = t.Rotation();
    b2Body* body = rb.body_;
    if ((pos != rb.lastPosition_ || rot != rb.lastRotation_) && ReadPose(rb, pos, rot, rb.badPose_)) {
        float angle = rot == rb.lastRotation_ ? body->GetAngle() : rot * kDegToRad;
        body->SetTransform(ToB2(pos), angle);
        body->SetAwake(true);
        if (body->GetType() == b2_staticBody) WakeAround(*world_, *body);
        rb.lastPosition_ = pos;
        rb.lastRotation_ = rot;
        rb.lastAngle_ = angle;
    }
    if (rb.moving_) {
        if (body->GetType() == b2_staticBody) {
            body->SetTransform(ToB2(rb.moveTarget_), body->GetAngle());
            WakeAround(*world_, *body);
            rb.moving_ = false;
        } else {
            rb.velocityBeforeMove_ = FromB2(body->GetLinearVelocity());
            body->SetLinearVelocity(ToB2((rb.moveTarget_ - FromB2(body->GetPosition())) / dt));
            body->SetAwake(true);
        }
    }
}

void PhysicsSystem::SyncOwnBodyPose(Collider2D& c) {
    Transform& t = c.transform();
    Vec2 pos = t.Position().XY();
    float rot = t.Rotation();
    if (pos == c.lastPosition_ && rot == c.lastRotation_) return;
    if (!ReadPose(c, pos, rot, c.badPose_)) return;
    c.ownBody_->SetTransform(ToB2(pos), rot * kDegToRad);
    if (c.ownBody_->GetType() == b2_staticBody) WakeAround(*world_, *c.ownBody_);
    c.lastPosition_ = pos;
    c.lastRotation_ = rot;
}

void PhysicsSystem::WritePose(RigidBody2D& rb) {
    b2Body* body = rb.body_;
    Transform& t = rb.transform();
    Vec2 pos = FromB2(body->GetPosition());
    float angle = body->GetAngle();
    bool turned = angle != rb.lastAngle_;
    if (!t.Parent()) {
        Vec3 local = t.LocalPosition();
        t.SetLocalPosition({pos.x, pos.y, local.z});
        if (turned) t.SetLocalRotation(angle * kRadToDeg);
        rb.lastPosition_ = pos;
    } else {
        t.SetPosition({pos.x, pos.y, t.Position().z});
        if (turned) t.SetRotation(angle * kRadToDeg);
        rb.lastPosition_ = t.Position().XY();  // as the parents' conversion gives it back
    }
    rb.lastRotation_ = t.Rotation();
    rb.lastAngle_ = angle;
}

void PhysicsSystem::WriteBack() {
    childBodies_.clear();
    for (RigidBody2D* rb : bodies_) {
        b2Body* body = rb->body_;
        if (body->GetType() == b2_staticBody) continue;
        bool child = rb->transform().Parent() != nullptr;
        if (!child && !body->IsAwake()) continue;  // a sleeping body has not moved
        if (child)
            childBodies_.push_back(rb);
        else
            WritePose(*rb);
    }
    if (childBodies_.empty()) return;
    // Parents first, so that a child's own body has the last word on its pose.
    std::stable_sort(childBodies_.begin(), childBodies_.end(), [](RigidBody2D* a, RigidBody2D* b) {
        return Depth(a->transform()) < Depth(b->transform());
    });
    for (RigidBody2D* rb : childBodies_) WritePose(*rb);
}

}  // namespace engine
