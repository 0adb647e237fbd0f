#pragma once
#include <memory>
#include <string>

#include "engine/core/AsyncOperation.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Fields.h"

/// The persistent scene switcher: holds one background scene load with its activation held back
/// and releases it when asked by the same scene name. Lives from the boot scene to the end.
class ScenesManager : public engine::Component {
public:
    /// The registered switcher; set when it is enabled.
    static inline engine::Ref<ScenesManager> scenesManager;

    static void Describe(engine::Fields<ScenesManager>& f) {
        f.Method("OnAsyncLoadScene", &ScenesManager::OnAsyncLoadScene);
        f.Method("OnLoadScene", &ScenesManager::OnLoadScene);
    }

    static ScenesManager* GetScenesManager() { return scenesManager.Get(); }

    /// Starts loading `sceneName` in single mode in the background and holds its activation;
    /// replaces any load held before (that one is never activated).
    void OnAsyncLoadScene(std::string sceneName);
    /// Releases the held load if `sceneName` is the name it was requested under; otherwise logs
    /// "未加载场景" followed by the name.
    void OnLoadScene(std::string sceneName);

    /// True while a load is held (tests and tools).
    bool HasHeldLoad() const { return SceneAsyncOperation != nullptr; }
    const std::string& HeldName() const { return SceneNameStore; }

protected:
    void OnEnable() override;

private:
    std::shared_ptr<engine::AsyncOperation> SceneAsyncOperation;
    std::string SceneNameStore;
};
