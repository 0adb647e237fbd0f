/*
 * Forwards Box2D's contact callbacks and filter question to the physics system, which queues the
 * events and decides which fixtures may meet.
 */
#include "engine/physics/ContactRecorder.h"

#include "engine/physics/PhysicsSystem.h"

namespace engine {

void ContactRecorder::BeginContact(b2Contact* contact) { system_.ContactBegan(contact); }

void ContactRecorder::EndContact(b2Contact* contact) { system_.ContactEnded(contact); }

bool ContactRecorder::ShouldCollide(b2Fixture* a, b2Fixture* b) { return system_.ShouldCollide(a, b); }

}  // namespace engine
