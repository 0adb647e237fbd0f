/*
 * Converts alignments to anchor fractions and reads them from JSON, relying throughout on the enum
 * running left to right, top row first.
 */
#include "engine/render/TextAlignment.h"

namespace engine {

namespace {
// Indexed by enum value, so the order must match the enum's.
const char* const kNames[] = {"UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter",
                              "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight"};
}

// MiddleRight is 5: 5 % 3 = 2 gives 1, and 5 / 3 = 1 gives 0.5.
float AlignmentX(TextAlignment a) { return static_cast<float>(static_cast<int>(a) % 3) * 0.5f; }
float AlignmentY(TextAlignment a) { return 1.0f - static_cast<float>(static_cast<int>(a) / 3) * 0.5f; }

void FieldCodec<TextAlignment>::Load(TextAlignment& v, const Json& j, LoadContext& ctx) {
    if (j.is_number_integer()) {
        int i = JsonInteger<int>(j, ctx);
        // Checked before the cast, so no value outside the enum gets through.
        if (i < 0 || i > 8) ctx.Fail("alignment must be 0..8");
        v = static_cast<TextAlignment>(i);
        return;
    }
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        for (int i = 0; i < 9; ++i)
            if (s == kNames[i]) {
                v = static_cast<TextAlignment>(i);
                return;
            }
    }
    ctx.Fail("expected an alignment: UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, "
             "MiddleRight, LowerLeft, LowerCenter or LowerRight");
}

}  // namespace engine
