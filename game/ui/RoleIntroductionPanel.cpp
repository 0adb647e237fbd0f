/*
 * Fills the enemy panel from two sources: the texts come from the role records and the sprite from
 * the pool's enemy template. Enabling the panel starts a timed pass that writes only the texts,
 * one record after another. Both paths write the same two text fields, so the latest write is what
 * shows.
 */
#include "game/ui/RoleIntroductionPanel.h"

#include <cstddef>
#include <stdexcept>

#include "engine/core/Excerpt.h"
#include "engine/core/SceneObject.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/task/Delay.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/control/ObjectPooling.h"

QUORVEL_COMPONENT(RoleIntroductionPanel);

void RoleIntroductionPanel::OnEnable() { Preloading(); }

void RoleIntroductionPanel::SetRoleIntroduction(int enemyIntroduction) {
    // Compared unsigned, so a negative kind matches no record.
    const auto k = static_cast<std::size_t>(static_cast<unsigned>(enemyIntroduction));
    // Checked before the pool is asked, so an unknown kind leaves sprite and texts as they were.
    if (k >= roles.size()) return;
    engine::SceneObject& prefab = ObjectPooling::GetObjectPooling()->GetEnemyPrefab(enemyIntroduction);
    auto* renderer = prefab.GetComponent<engine::SpriteRenderer>();
    if (!renderer) throw std::runtime_error("enemy template '" + engine::Excerpt(prefab.name) + "' has no SpriteRenderer");
    enemyImage->sprite = renderer->sprite;
    enemyAc->SetText(roles[k].enemyAcText);
    details->SetText(roles[k].detailsText);
}

engine::Task RoleIntroductionPanel::Preloading() {
    for (std::size_t k = 0; k < roles.size(); ++k) {
        enemyAc->SetText(roles[k].enemyAcText);
        details->SetText(roles[k].detailsText);
        co_await engine::Delay(0.1);
    }
}
