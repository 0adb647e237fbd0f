#include "engine/physics/CapsuleDirection2D.h"

#include "engine/core/Excerpt.h"

namespace engine {

void FieldCodec<CapsuleDirection2D>::Load(CapsuleDirection2D& v, const Json& j, LoadContext& ctx) {
    if (j.is_string() && j.get<std::string>() == "Vertical") {
        v = CapsuleDirection2D::Vertical;
    } else if (j.is_string() && j.get<std::string>() == "Horizontal") {
        v = CapsuleDirection2D::Horizontal;
    } else if (j.is_number_integer() && (j.get<long long>() == 0 || j.get<long long>() == 1)) {
        v = static_cast<CapsuleDirection2D>(j.get<long long>());
    } else {
        ctx.Fail("expected \"Vertical\" or \"Horizontal\", got " + Excerpt(j.dump()));
    }
}

}  // namespace engine
