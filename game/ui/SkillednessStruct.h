#pragma once
#include <string>

#include "engine/core/Ref.h"
#include "engine/data/Fields.h"
#include "engine/ui/Button.h"
#include "game/control/FieldRule.h"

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
        FieldRule::AtLeast(f, &SkillednessStruct::timeOfDuration, 0, "a skill lasts 0 or more seconds");
        f("CD", &SkillednessStruct::CD);
        // A negative cool-down makes every fill step negative: the fill never reaches 1 and the
        // slot would stay cooling for good.
        FieldRule::AtLeast(f, &SkillednessStruct::CD, 0, "the slot would stay cooling for good");
        f("whetherItIsCooling", &SkillednessStruct::whetherItIsCooling);
    }
};
