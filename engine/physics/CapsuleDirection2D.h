#pragma once
#include "engine/data/FieldCodec.h"

namespace engine {

/// The long axis of a CapsuleCollider2D, in the object's own axes.
enum class CapsuleDirection2D { Vertical = 0, Horizontal = 1 };

/// Scene data gives a direction as "Vertical", "Horizontal" or as 0, 1.
template <>
struct FieldCodec<CapsuleDirection2D> {
    static void Load(CapsuleDirection2D& v, const Json& j, LoadContext& ctx);
    static void Clone(CapsuleDirection2D& dst, const CapsuleDirection2D& src, CloneContext&) { dst = src; }
};

}  // namespace engine
