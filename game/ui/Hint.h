#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Fields.h"
#include "engine/task/Task.h"
#include "engine/ui/Image.h"

/// The hint panel: fades its image in to 150/255, holds until 2 s after it was switched on, fades
/// out and switches its own object off. Its waits count scaled time, so a pause freezes it.
class Hint : public engine::Component {
public:
    engine::Ref<engine::Image> thisImage;

    static void Describe(engine::Fields<Hint>& f) { f("thisImage", &Hint::thisImage); }

protected:
    void OnEnable() override;

private:
    engine::Task IncreasedTransparency();
    engine::Task ReduceTransparency();

    /// The image's alpha on a 0..255 scale.
    float alpha = 0;
    /// True while the fade-in runs; the fade-out does not start before it is over.
    bool fadingIn = false;
    float maxAlpha = 1;  // kept for the designers' sake; nothing reads it
};
