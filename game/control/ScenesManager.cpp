#include "game/control/ScenesManager.h"

#include "engine/core/Excerpt.h"
#include "engine/runtime/Engine.h"
#include "engine/core/Log.h"
#include "engine/runtime/SceneManager.h"
#include "engine/data/ComponentRegistry.h"

QUORVEL_COMPONENT(ScenesManager);

void ScenesManager::OnEnable() {
    // A switcher that comes back on after being switched off keeps its own registration.
    if (scenesManager && scenesManager.Get() != this) {
        engine::Destroy(gameObject());
        return;
    }
    scenesManager = this;
    engine::DontDestroyOnLoad(gameObject());
}

void ScenesManager::OnAsyncLoadScene(std::string sceneName) {
    SceneNameStore = sceneName;
    SceneAsyncOperation.reset();
    // A scene file that is missing fails like a broken one, when the load is released: the engine
    // then tells the player and brings back the scene they came from instead of leaving the
    // transition covering the screen.
    auto op = engine::SceneManager::LoadSceneAsync(sceneName, engine::LoadSceneMode::Single);
    if (!op || op->failed) return;
    op->allowSceneActivation = false;
    SceneAsyncOperation = std::move(op);
}

void ScenesManager::OnLoadScene(std::string sceneName) {
    // An empty store (nothing requested yet) differs from every name, the empty one too.
    if (SceneNameStore.empty() || sceneName != SceneNameStore) {
        engine::Log::Info("未加载场景" + engine::Excerpt(sceneName, 200));  // the name comes from scene data
        return;
    }
    if (!SceneAsyncOperation) return;
    SceneAsyncOperation->allowSceneActivation = true;
    SceneAsyncOperation.reset();
}
