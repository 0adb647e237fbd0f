#pragma once
#include "engine/data/FieldCodec.h"

namespace engine {

/// Placement of text inside its rectangle. JSON: "UpperLeft" ... "LowerRight" (or 0..8).
enum class TextAlignment {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

/// Horizontal part: 0 left, 0.5 centre, 1 right. Vertical part: 0 bottom, 0.5 middle, 1 top.
float AlignmentX(TextAlignment a);
float AlignmentY(TextAlignment a);

template <>
struct FieldCodec<TextAlignment> {
    static void Load(TextAlignment& v, const Json& j, LoadContext& ctx);
    static void Clone(TextAlignment& dst, const TextAlignment& src, CloneContext&) { dst = src; }
};

}  // namespace engine
