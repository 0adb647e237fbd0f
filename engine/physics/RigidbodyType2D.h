#pragma once
#include "engine/data/FieldCodec.h"

namespace engine {

/// How a RigidBody2D moves: by forces and contacts, only by its velocity, or not at all.
enum class RigidbodyType2D { Dynamic = 0, Kinematic = 1, Static = 2 };

/// Scene data gives a body type as "Dynamic", "Kinematic", "Static" or as 0, 1, 2.
template <>
struct FieldCodec<RigidbodyType2D> {
    static void Load(RigidbodyType2D& v, const Json& j, LoadContext& ctx);
    static void Clone(RigidbodyType2D& dst, const RigidbodyType2D& src, CloneContext&) { dst = src; }
};

}  // namespace engine
