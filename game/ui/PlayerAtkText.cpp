#include "game/ui/PlayerAtkText.h"

#include <string>

#include "engine/core/Transform.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/render/WorldText.h"
#include "game/player/PlayerMove.h"

QUORVEL_COMPONENT(PlayerAtkText);

void PlayerAtkText::Start() { _worldText = engine::Ref<engine::WorldText>(GetComponent<engine::WorldText>()); }

void PlayerAtkText::Update() {
    transform().SetPosition(player->transform().Position());
    // The number grows with the ball, so it stays as readable when the levels widen the camera.
    transform().SetLocalScale(player->transform().LossyScale());
    const int atk = engine::Ref<PlayerMove>(player->GetComponent<PlayerMove>())->GetAtk();
    _worldText->text = std::to_string(atk);
}
