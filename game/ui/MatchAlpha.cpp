/*
 * Copies another graphic's alpha, scaled and capped, onto this object's graphic.
 */
#include "game/ui/MatchAlpha.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Excerpt.h"
#include "engine/data/ComponentRegistry.h"

QUORVEL_COMPONENT(MatchAlpha);

void MatchAlpha::LateUpdate() {
    auto* own = GetComponent<engine::Graphic>();
    if (!own) throw std::runtime_error("MatchAlpha: '" + engine::Excerpt(gameObject().name) + "' has no graphic");
    // A source alpha of 0.6 with gain 2 gives 1.2, capped to 1.
    own->SetAlpha(std::min(1.0f, source->alpha() * gain));
}
