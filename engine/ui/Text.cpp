#include "engine/ui/Text.h"

#include "engine/data/ComponentRegistry.h"

namespace engine {
QUORVEL_COMPONENT(Text);
void Text::Draw(Renderer&) {}
}  // namespace engine
