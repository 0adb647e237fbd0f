/*
 * Shows the ball's hit points each frame and colours the number by comparing them with a display
 * maximum. A level-up starts the bonus popup, and a granted bonus raises both that maximum and the
 * ball's hit points. Other code reaches the component through one shared instance.
 */
#include "game/ui/PlayerHpText.h"

#include <string>

#include "engine/runtime/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/ui/Text.h"
#include "game/player/Player.h"
#include "game/ui/HpAdd.h"

QUORVEL_COMPONENT(PlayerHpText);

namespace {
constexpr engine::Color kGreen{0, 1, 0, 1};
constexpr engine::Color kYellow{1, 235.0f / 255.0f, 4.0f / 255.0f, 1};
constexpr engine::Color kRed{1, 0, 0, 1};
}  // namespace

void PlayerHpText::Describe(engine::Fields<PlayerHpText>& f) {
    f("player", &PlayerHpText::player);
    f("_textHp", &PlayerHpText::_textHp);
    f("_textHpAdd", &PlayerHpText::_textHpAdd);
}

void PlayerHpText::Awake() {
    if (instance) {
        // A second component removes its whole object, so the first one stays registered.
        engine::Destroy(gameObject());
        return;
    }
    instance = engine::Ref<PlayerHpText>(this);
}

void PlayerHpText::OnEnable() { hpMax = 10; }

void PlayerHpText::Update() {
    if (!player) return;
    engine::Ref<Player> ball(player->GetComponent<Player>());
    int hp = ball->GetPlayerHp();
    _textHp->SetText(std::to_string(hp));
    // Integer division rounds down: hpMax 10 gives 3 and 6, so 7 and up is green, 4 and 5 yellow,
    // 1 and 2 red.
    int third = hpMax / 3;
    int twoThirds = (2 * hpMax) / 3;
    // At exactly a third or two thirds (and at 0 or below) the number keeps the colour it had.
    if (hp > twoThirds)
        _textHp->color = kGreen;
    else if (third < hp && hp < twoThirds)
        _textHp->color = kYellow;
    else if (1 <= hp && hp < third)
        _textHp->color = kRed;
}

void PlayerHpText::PlayerHpAdd(int level, int hpAdd) {
    if (level < 2 || level > 5) return;
    engine::SceneObject& popup = _textHpAdd->gameObject();
    // Switched on before the popup routine begins, since the object rests inactive.
    popup.SetActive(true);
    engine::Ref<HpAdd> add(popup.GetComponent<HpAdd>());
    add->UIDown(hpAdd);
}

void PlayerHpText::UpdateHpMax(int count) {
    hpMax += count;
    Player::GetInstance()->HpAdd(count);
}
