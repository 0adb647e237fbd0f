#include "engine/ui/LayoutGroup.h"

#include "engine/data/ComponentRegistry.h"

namespace engine {
QUORVEL_COMPONENT(LayoutGroup);
void LayoutGroup::Arrange() {}
void FieldCodec<LayoutGroup::Layout>::Load(LayoutGroup::Layout& v, const Json& j, LoadContext& ctx) {
    if (!j.is_number_integer()) ctx.Fail("expected a layout");
    v = static_cast<LayoutGroup::Layout>(j.get<int>());
}
}  // namespace engine
