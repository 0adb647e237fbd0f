#pragma once
#include <memory>
#include <string>

#include "engine/runtime/AsyncOperation.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Fields.h"
#include "engine/ui/Text.h"

/// The persistent scene switcher: holds one background scene load with its activation held back
/// and releases it when asked by the same scene name. Lives from the boot scene to the end.
class ScenesManager : public engine::Component {
public:
    /// The registered switcher; set when it is enabled.
    static inline engine::Ref<ScenesManager> scenesManager;

    /// On-screen text that IsDeBugLog writes (designer data).
    engine::Ref<engine::Text> uGUI;

    static void Describe(engine::Fields<ScenesManager>& f) {
        f("uGUI", &ScenesManager::uGUI);
        f.Method("IsDeBugLog", &ScenesManager::IsDeBugLog);
        f.Method("OnAsyncLoadScene", &ScenesManager::OnAsyncLoadScene);
        f.Method("OnLoadScene", &ScenesManager::OnLoadScene);
    }

    /// The registered switcher (tests false when none; using it then throws MissingReference).
    static engine::Ref<ScenesManager> GetScenesManager() { return scenesManager; }

    /// Starts loading `sceneName` in single mode in the background and holds its activation;
    /// replaces any load held before (that one is never activated).
    void OnAsyncLoadScene(std::string sceneName);
    /// Releases the held load if `sceneName` is the name it was requested under; otherwise logs
    /// "未加载场景" followed by the name.
    void OnLoadScene(std::string sceneName);

    /// Shows `debug` in the linked text; nothing in the game calls it, a scene may bind it.
    void IsDeBugLog(std::string debug) { uGUI->SetText(std::move(debug)); }

    /// True while a load is held (tests and tools).
    bool HasHeldLoad() const { return SceneAsyncOperation != nullptr; }
    const std::string& HeldName() const { return SceneNameStore; }

protected:
    void OnEnable() override;

private:
    std::shared_ptr<engine::AsyncOperation> SceneAsyncOperation;
    std::string SceneNameStore;
};
