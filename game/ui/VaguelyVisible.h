#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Fields.h"
#include "engine/task/Task.h"
#include "engine/ui/Text.h"

/// A pulsing text: from before its first frame, the alpha of the text on its own object runs
/// from 1 down to 0.3 and back, forever, by 0.02 every 1/60 s of scaled time.
class VaguelyVisible : public engine::Component {
protected:
    void Start() override;

private:
    engine::Task LossOfTransparency();
    engine::Task IncreasedTransparency();

    engine::Ref<engine::Text> text;
    float maxAlpha = 1;
    float minAlpha = 0.3f;
    float alpha = 1;
};
