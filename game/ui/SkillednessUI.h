#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Vector.h"
#include "engine/data/Fields.h"
#include "engine/task/Task.h"
#include "game/control/FieldRule.h"
#include "game/ui/SkillednessStruct.h"

namespace engine {
class SpriteRenderer;
}

/// The three skill buttons. A press starts the slot's skill for its duration and shows the
/// cool-down as the button image's fill rising from 0 to 1; a cooling slot ignores presses.
/// Slots 0 and 2 switch their skill object on for the duration; slot 1 is the magic potion on the
/// player ball (its "BlueBall" child turns green and PlayerAtk's magic-potion mode is on).
class SkillednessUI : public engine::Component {
public:
    /// The three slots, index = slot.
    std::vector<SkillednessStruct> skillednessStruct;
    /// The object of each slot: [0] and [2] skill objects, [1] the player ball.
    std::vector<engine::Ref<engine::SceneObject>> skillednessPreform;

    static void Describe(engine::Fields<SkillednessUI>& f) {
        f("skillednessStruct", &SkillednessUI::skillednessStruct);
        FieldRule::Entries(f, &SkillednessUI::skillednessStruct, 3, "skill slots 0 to 2");
        f("skillednessPreform", &SkillednessUI::skillednessPreform);
        FieldRule::Entries(f, &SkillednessUI::skillednessPreform, 3, "the objects of skill slots 0 to 2");
    }

    /// Switches the object of slot `i` on for the slot's timeOfDuration seconds of scaled time.
    engine::Task ContinuousReleaseType(int i);

    /// The "BlueBall" colour taken at the last enable; the magic potion restores it.
    engine::Color PlayerColor() const { return playerColor; }

protected:
    void OnEnable() override;

private:
    /// Magic-potion mode on the object of slot `i` for the slot's duration.
    engine::Task MagicPotion(int i);
    /// A press of slot `i`: starts the skill and runs the cool-down fill.
    engine::Task IsSkilledness(int i);
    engine::SpriteRenderer& BlueBall(int i) const;
    /// Slot `i` and its object; a fault naming the field and the index when the list is short.
    SkillednessStruct& Slot(int i);
    engine::SceneObject& Preform(int i) const;

    engine::Color playerColor;
};
