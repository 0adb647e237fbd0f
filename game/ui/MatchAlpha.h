#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Fields.h"
#include "engine/ui/Graphic.h"

/// Scene dressing: after each frame, gives the graphic on its own object the alpha of `source`
/// times `gain` (at most 1), so a label fades with the panel behind it.
class MatchAlpha : public engine::Component {
public:
    engine::Ref<engine::Graphic> source;
    float gain = 1;

    static void Describe(engine::Fields<MatchAlpha>& f) { f("source", &MatchAlpha::source)("gain", &MatchAlpha::gain); }

protected:
    void LateUpdate() override;
};
