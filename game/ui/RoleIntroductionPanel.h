#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Fields.h"
#include "engine/task/Task.h"
#include "game/ui/Role.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

/// The content of the enemy-introduction popup: an enemy kind's sprite and its two texts.
/// Each time its object is switched on it runs a preloading pass that shows every role in turn.
class RoleIntroductionPanel : public engine::Component {
public:
    /// Shows the enemy template's sprite.
    engine::Ref<engine::Image> enemyImage;
    /// Shows Role::enemyAcText.
    engine::Ref<engine::Text> enemyAc;
    /// Shows Role::detailsText.
    engine::Ref<engine::Text> details;
    /// One record per enemy kind; index = kind.
    std::vector<Role> roles;

    static void Describe(engine::Fields<RoleIntroductionPanel>& f) {
        f("enemyImage", &RoleIntroductionPanel::enemyImage);
        f("enemyAc", &RoleIntroductionPanel::enemyAc);
        f("details", &RoleIntroductionPanel::details);
        f("roles", &RoleIntroductionPanel::roles);
    }

    /// Fills the panel for enemy kind `enemyIntroduction` (the pool's template sprite and the
    /// role's texts); a kind outside `roles` changes nothing. Called by EnemySpawner::PopupProperty.
    void SetRoleIntroduction(int enemyIntroduction);
    /// Shows every role's texts 0.1 s of scaled time apart, from index 0; the last stay on display.
    engine::Task Preloading();

protected:
    void OnEnable() override;
};
