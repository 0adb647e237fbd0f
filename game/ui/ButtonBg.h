#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/data/Fields.h"
#include "game/control/FieldRule.h"

/// The main interface's hover pointer: moves its marker to the height of a menu button.
/// One per main interface; a second copy in the same scene destroys its own object.
class ButtonBg : public engine::Component {
public:
    /// The marker that moves.
    engine::Ref<engine::SceneObject> pointer;
    /// The menu buttons' transforms, rows 0 to 2.
    std::vector<engine::Ref<engine::Transform>> buttonTransforms;

    static void Describe(engine::Fields<ButtonBg>& f) {
        f("pointer", &ButtonBg::pointer)("buttonTransforms", &ButtonBg::buttonTransforms);
        // Without a row the marker only stays put over that button: the menu loads.
        FieldRule::EntriesWarned(f, &ButtonBg::buttonTransforms, 3, "the menu rows 0 to 2");
        f.Method("ButtonPointer", &ButtonBg::ButtonPointer);
    }

    /// The registered hover pointer (tests false when none or destroyed).
    static engine::Ref<ButtonBg> GetButtonBg() { return instance; }

    /// Moves the marker to the height of row `i` (0..2), keeping its x and z; other rows do nothing.
    void ButtonPointer(int i);

protected:
    void Awake() override;

private:
    static inline engine::Ref<ButtonBg> instance;
};
