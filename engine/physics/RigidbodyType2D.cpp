/*
 * Reads a body type from scene data, given either as its exact, case-sensitive name or as an
 * integer from 0 to 2; anything else, a fractional number included, goes to ctx.Fail and leaves
 * `v` untouched.
 */
#include "engine/physics/RigidbodyType2D.h"

#include "engine/core/Excerpt.h"

namespace engine {

void FieldCodec<RigidbodyType2D>::Load(RigidbodyType2D& v, const Json& j, LoadContext& ctx) {
    // Order must match the enum's values, since the index is cast to the type.
    static const char* const names[] = {"Dynamic", "Kinematic", "Static"};
    if (j.is_string()) {
        for (int i = 0; i < 3; ++i)
            if (j.get<std::string>() == names[i]) {
                v = static_cast<RigidbodyType2D>(i);
                return;
            }
    } else if (j.is_number_integer()) {
        long long i = j.get<long long>();
        if (i >= 0 && i < 3) {
            v = static_cast<RigidbodyType2D>(i);
            return;
        }
    }
    ctx.Fail("expected \"Dynamic\", \"Kinematic\" or \"Static\", got " + Excerpt(j.dump()));
}

}  // namespace engine
