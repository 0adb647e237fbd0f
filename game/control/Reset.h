#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Fields.h"
#include "engine/ui/Button.h"

/// Quit button: each enabling adds one more OnGameOve click listener to `Button` (none is ever
/// removed, so a button enabled twice quits twice per click).
class Reset : public engine::Component {
public:
    engine::Ref<engine::Button> Button;

    static void Describe(engine::Fields<Reset>& f) {
        f("Button", &Reset::Button);
        f.Method("OnGameOve", &Reset::OnGameOve);
    }

    /// Asks the application to quit, then logs "退出游戏".
    void OnGameOve();

protected:
    void OnEnable() override;
};
