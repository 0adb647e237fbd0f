#pragma once
#include <string>

#include "engine/data/Fields.h"

/// The texts of one enemy kind in the enemy-introduction panel (index = enemy kind).
struct Role {
    /// The short line shown in the panel's `enemyAc` text.
    std::string enemyAcText;
    /// The description shown in the panel's `details` text.
    std::string detailsText;

    static void Describe(engine::Fields<Role>& f) {
        f("enemyAcText", &Role::enemyAcText);
        f("detailsText", &Role::detailsText);
    }
};
