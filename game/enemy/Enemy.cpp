/*
 * Puts a killed enemy back in its pool queue and toggles its sprite, while a static reference
 * follows the latest record to wake.
 */
#include "game/enemy/Enemy.h"

#include <stdexcept>

#include "engine/core/Excerpt.h"
#include "engine/core/SceneObject.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/render/SpriteRenderer.h"
#include "game/control/ObjectPooling.h"

QUORVEL_COMPONENT(Enemy);

void Enemy::Awake() { instance = engine::Ref<Enemy>(this); }

void Enemy::Die() {
    // The integer `name` is the queue key, so a copy rejoins its own kind.
    ObjectPooling::ReturnObject(gameObject(), name);
    gameObject().SetActive(false);
}

void Enemy::SpriteRendererSwitch(bool on) {
    engine::SpriteRenderer* renderer = gameObject().GetComponent<engine::SpriteRenderer>();
    if (!renderer)
        throw std::runtime_error("enemy '" + engine::Excerpt(gameObject().name) + "' has no SpriteRenderer");
    renderer->SetEnabled(on);
}
