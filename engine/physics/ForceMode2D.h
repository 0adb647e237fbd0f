#pragma once

namespace engine {

/// How RigidBody2D::AddForce and AddTorque apply their value.
enum class ForceMode2D {
    /// Acts over the coming physics step only (newtons; velocity change = F / m x step).
    Force,
    /// Changes the velocity at once (newton-seconds; velocity change = J / m).
    Impulse,
};

}  // namespace engine
