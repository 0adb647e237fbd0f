#pragma once
#include <box2d/box2d.h>

namespace engine {

class PhysicsSystem;

/// Box2D's listener and filter for the physics system: it only records contacts (the world is
/// locked while it runs); the system delivers them after the step.
class ContactRecorder : public b2ContactListener, public b2ContactFilter {
public:
    explicit ContactRecorder(PhysicsSystem& system) : system_(system) {}

    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;

private:
    PhysicsSystem& system_;
};

}  // namespace engine
