/*
 * Enabling creates the group under this object at once, and a delayed task then fills it with orbs
 * linked to the ball's Player. Each update copies the ball's position and rotation here, so the
 * parent chain carries the orbs along. The steps share boxPreform: the task tests it after its
 * wait, and disabling destroys what it refers to.
 */
#include "game/player/Amulet.h"

#include <cmath>

#include "engine/runtime/Engine.h"
#include "engine/core/Transform.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/task/Delay.h"
#include "game/player/AmuletAte.h"
#include "game/player/Player.h"

QUORVEL_COMPONENT(Amulet);

namespace {
constexpr float kPi = 3.1415927f;
constexpr float kOrbRadius = 1.5f;
constexpr int kOrbs = 3;
}  // namespace

void Amulet::OnEnable() {
    engine::SceneObject& group = engine::Instantiate(*box);
    group.transform().SetParent(&transform(), true);
    boxPreform = engine::Ref<engine::SceneObject>(&group);
    GetAmulet();
}

engine::Task Amulet::GetAmulet() {
    co_await engine::Delay(0.5);
    // Switched off during the wait and not on again: the group is gone, nothing to place.
    if (!boxPreform) co_return;
    for (int k = 0; k < kOrbs; ++k) {
        // The literal 3 sets the spacing and must change together with kOrbs. For k = 1 theta is
        // about 2.094, giving an offset of about (1.30, -0.75).
        const float theta = static_cast<float>(k) * kPi * 2 / 3;
        engine::SceneObject& orb = engine::Instantiate(*fils);
        orb.transform().SetParent(&boxPreform->transform(), true);
        orb.transform().SetPosition(transform().Position() +
                                    engine::Vec3{kOrbRadius * std::sin(theta), kOrbRadius * std::cos(theta), 0});
        engine::Ref<AmuletAte>(orb.GetComponent<AmuletAte>())
            ->SetAmuletAte(engine::Ref<Player>(player->GetComponent<Player>()));
        orb.SetActive(true);
    }
}

void Amulet::Update() {
    engine::Transform& ball = player->transform();
    transform().SetPosition(ball.Position());
    transform().SetRotation(ball.Rotation());
}

void Amulet::OnDisable() {
    if (boxPreform) engine::Destroy(*boxPreform);
}
