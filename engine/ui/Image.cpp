#include "engine/ui/Image.h"

#include "engine/data/ComponentRegistry.h"

namespace engine {
QUORVEL_COMPONENT(Image);
void Image::SetNativeSize() {}
void Image::Draw(Renderer&) {}
void FieldCodec<Image::Type>::Load(Image::Type& v, const Json& j, LoadContext& ctx) {
    if (!j.is_number_integer()) ctx.Fail("expected an image type");
    v = static_cast<Image::Type>(j.get<int>());
}
void FieldCodec<Image::FillMethod>::Load(Image::FillMethod& v, const Json& j, LoadContext& ctx) {
    if (!j.is_number_integer()) ctx.Fail("expected a fill method");
    v = static_cast<Image::FillMethod>(j.get<int>());
}
}  // namespace engine
