#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/data/Fields.h"

namespace engine {
class WorldText;
}

/// The speed text: every frame it stands on the ball (upright, not turning with the ball's spin),
/// takes the ball's size and shows the ball's attack value as a plain integer.
class PlayerAtkText : public engine::Component {
public:
    /// Designer link: the player ball.
    engine::Ref<engine::SceneObject> player;

    static void Describe(engine::Fields<PlayerAtkText>& f) { f("player", &PlayerAtkText::player); }

protected:
    void Start() override;
    void Update() override;

private:
    /// The text on the own object, taken before the first frame.
    engine::Ref<engine::WorldText> _worldText;
};
