#pragma once
#include <string>

#include "engine/core/Ref.h"
#include "engine/data/Fields.h"
#include "engine/ui/Button.h"

/// One skill slot of the skill buttons.
struct SkillednessStruct {
    /// The slot's name; the game never reads it.
    std::string name;
    /// The slot's button; the Image on the button's own object shows the cool-down fill.
    engine::Ref<engine::Button> button;
    /// How long the slot's skill lasts, in seconds.
    int timeOfDuration = 0;
    /// The slot's cool-down in seconds (1 or more).
    int CD = 0;
    /// True from an accepted press until the slot is ready again; presses are ignored meanwhile.
    bool whetherItIsCooling = false;

    static void Describe(engine::Fields<SkillednessStruct>& f) {
        f("name", &SkillednessStruct::name);
        f("button", &SkillednessStruct::button);
        f("timeOfDuration", &SkillednessStruct::timeOfDuration);
        f("CD", &SkillednessStruct::CD);
        f("whetherItIsCooling", &SkillednessStruct::whetherItIsCooling);
    }
};
