/*
 * Starts background loads for the listed scenes in list order; no handle is kept, so nothing here
 * can wait for them.
 */
#include "game/control/PreloadedScene.h"

#include "engine/runtime/SceneManager.h"
#include "engine/data/ComponentRegistry.h"

QUORVEL_COMPONENT(PreloadedScene);

void PreloadedScene::Start() {
    for (const std::string& name : scenesToPreload) {
        engine::SceneManager::LoadSceneAsync(name, engine::LoadSceneMode::Single);
        engine::SceneManager::LoadSceneAsync(name, engine::LoadSceneMode::Additive);
    }
}
