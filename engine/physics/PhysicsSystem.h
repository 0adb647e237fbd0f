#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/runtime/Engine.h"
#include "engine/core/Vector.h"

class b2Body;
class b2Contact;
class b2Fixture;
class b2World;

namespace engine {

class Collider2D;
class ContactRecorder;
class RigidBody2D;

/// The physics world (Box2D) and its place in the frame loop.
///
/// Each PhysicsStep: bodies of newly switched-on objects are made, settings and poses that code
/// changed reach the bodies, the world steps, bodies write their poses back (parents before
/// children), and then the step's contacts go out to every component of both objects:
/// OnCollisionEnter / OnCollisionStay (every step while touching) / OnCollisionExit, and
/// OnTriggerEnter / OnTriggerExit when either collider is a trigger. Switching a body or collider
/// off reports the exits of all its contacts at once (after the current callback's queue when it
/// happens inside a contact callback). Callbacks may switch objects on and off, destroy,
/// instantiate and set velocities: queued events of live objects are still delivered.
///
/// PhysicsSystem.cpp holds the world, the bodies and colliders and the step; PhysicsPoses.cpp the
/// pose sync between transforms and bodies; PhysicsContacts.cpp the touching pairs, the event
/// queue and its delivery.
class PhysicsSystem : public EngineSystem {
public:
    explicit PhysicsSystem(Engine& engine);
    ~PhysicsSystem() override;
    PhysicsSystem(const PhysicsSystem&) = delete;
    PhysicsSystem& operator=(const PhysicsSystem&) = delete;

    /// The running engine's physics system.
    static PhysicsSystem& Get();

    void PhysicsStep(float dt) override;

    /// World gravity, (0, -9.81) at start.
    Vec2 Gravity() const;
    void SetGravity(Vec2 gravity);

    /// Bodies in the physics world (switched-off and never-woken objects have none).
    int BodyCount() const;
    /// Collider pairs touching now.
    int TouchingPairCount() const;
    /// Physics steps taken so far.
    long StepCount() const { return stepIndex_; }
    bool IsTouching(const Collider2D& a, const Collider2D& b) const;

private:
    friend class Collider2D;
    friend class ContactRecorder;
    friend class RigidBody2D;

    enum class EventKind : uint8_t { Enter, Stay, Exit };
    /// A touching pair of colliders; `a` has the lower id.
    struct Pair {
        Collider2D* a;
        Collider2D* b;
        uint64_t key;
        uint32_t serial;
        int touching;        // Box2D contacts of the pair that touch
        bool trigger;
        bool limbo;          // lost its contacts while its shapes were remade; decided after the step
        long enterStep;
        b2Contact* contact;  // one touching contact, for the contact point of Stay
        Vec2 point, normal;  // normal from a toward b
    };
    struct Event {
        EventKind kind;
        bool trigger;
        Collider2D* a;
        Collider2D* b;
        uint64_t key;
        uint32_t serial;
        Vec2 relativeVelocity;  // b's velocity minus a's
        Vec2 point, normal;
    };

    // Component hooks.
    void EnableBody(RigidBody2D& rb);
    void DisableBody(RigidBody2D& rb);
    void AttachCollider(RigidBody2D& rb, Collider2D& c);
    void DetachColliders(RigidBody2D& rb);
    void EnableCollider(Collider2D& c);
    void DisableCollider(Collider2D& c);
    void ForgetCollider(Collider2D& c);
    void ForgetBody(RigidBody2D& rb);
    void SyncSettings(RigidBody2D& rb);

    // Building.
    void BuildPending();
    void BuildBody(RigidBody2D& rb);
    void BuildOwnBody(Collider2D& c);
    void CreateFixtures(Collider2D& c, b2Body& body);
    void DestroyFixtures(Collider2D& c);
    void ApplyMass(RigidBody2D& rb);
    void SyncCollider(Collider2D& c);
    void SyncBodyPose(RigidBody2D& rb, float dt);
    void SyncOwnBodyPose(Collider2D& c);
    void WriteBack();
    void WritePose(RigidBody2D& rb);

    // Contacts.
    void ContactBegan(b2Contact* contact);
    void ContactEnded(b2Contact* contact);
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) const;
    Pair* FindPair(uint64_t key);
    void ErasePair(uint64_t key);
    void QueueExit(Pair& p, Vec2 relativeVelocity);
    void ResolveLimbo();
    void ResolveLimboOf(const Collider2D& c);
    void QueueStays();
    void Dispatch();
    void Deliver(Event& e);
    Vec2 VelocityOf(const Collider2D& c) const;

    template <class T>
    static void ListAdd(std::vector<T*>& list, T& item);
    template <class T>
    static void ListRemove(std::vector<T*>& list, T& item);

    std::unique_ptr<b2World> world_;
    std::unique_ptr<ContactRecorder> recorder_;
    std::vector<RigidBody2D*> pendingBodies_;
    std::vector<RigidBody2D*> bodies_;
    std::vector<Collider2D*> pendingColliders_;
    std::vector<Collider2D*> colliders_;
    std::vector<RigidBody2D*> childBodies_;  // scratch list of the write-back
    std::vector<Pair> pairs_;
    std::unordered_map<uint64_t, uint32_t> pairIndex_;
    std::vector<uint64_t> limbo_;
    std::vector<Event> events_;
    long stepIndex_ = 0;
    uint32_t nextId_ = 0;
    uint32_t nextSerial_ = 0;
    bool holdEvents_ = false;    // inside the step's own work: events wait for the dispatch
    bool dispatching_ = false;
    bool keepContacts_ = false;  // shapes being remade: lost contacts go to limbo
};

}  // namespace engine
