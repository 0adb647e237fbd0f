/*
 * Polls the ball's scale each frame and hands it to a setter that skips unchanged values, so a
 * steady size costs one comparison.
 */
#include "game/control/FireballEffect.h"

#include "engine/core/Transform.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/render/TrailRenderer.h"

QUORVEL_COMPONENT(FireballEffect);

void FireballEffect::SetNewVector3(float value) {
    if (value == newVector3) return;
    newVector3 = value;
    trailRenderer->startWidth = value;
    trailRenderer->endWidth = 0.1f;
}

void FireballEffect::Update() { SetNewVector3(player->transform().LocalScale().x); }
