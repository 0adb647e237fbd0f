#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/Assert.h"
#include "engine/runtime/AsyncOperation.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Vector.h"
#include "engine/core/World.h"
#include "engine/data/AssetHost.h"

namespace engine {

class Asset;

struct EngineOptions {
    /// No window and no sound device (tests, headless runs).
    bool headless = true;
    /// Screen size reported to the game in headless runs.
    int screenWidth = 1280;
    int screenHeight = 720;
};

/// A platform module hooked into the frame loop (physics, rendering, input, audio).
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    /// Before anything else in a frame (input is read here).
    virtual void BeginFrame() {}
    /// One physics step of `dt` seconds, after every FixedUpdate; contact callbacks go out here.
    virtual void PhysicsStep(float /*dt*/) {}
    /// After LateUpdate (camera follow).
    virtual void AfterLateUpdate() {}
    /// After end-of-frame destruction and scene activation (render, audio).
    virtual void EndFrame() {}
};

/// The engine: owns scenes, objects and systems, and runs the frame loop. It is the World that
/// objects and components call, and the AssetHost that keeps what the asset store loads.
///
/// One frame: BeginFrame (input) -> pending Starts -> physics steps while the accumulated scaled
/// time allows (every FixedUpdate, then the world step and its contacts) -> Update -> posted
/// callbacks and routine continuations -> LateUpdate -> AfterLateUpdate -> end-of-frame
/// destruction and scene activation -> EndFrame (render and audio).
class Engine : public World, public AssetHost {
public:
    explicit Engine(EngineOptions options = {});
    ~Engine() override;
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Get();
    static Engine* Current() { return current_; }
    const EngineOptions& Options() const { return options_; }

    /// Runs one frame of `unscaledDelta` seconds (capped at 1/3 s).
    void Frame(float unscaledDelta);
    /// Runs frames of `frameDelta` until `seconds` of unscaled time have passed or the game quits.
    void RunFor(double seconds, float frameDelta);
    bool InFrame() const { return inFrame_; }

    // ---- systems -------------------------------------------------------------------------------
    using SystemFactory = std::function<std::unique_ptr<EngineSystem>(Engine&)>;
    /// Modules register their system once, at static-initialisation time.
    static bool RegisterSystem(std::type_index type, SystemFactory factory, int order = 0);
    template <class S>
    S* GetSystem() const {
        auto it = systems_.find(std::type_index(typeid(S)));
        return it == systems_.end() ? nullptr : static_cast<S*>(it->second.get());
    }

    // ---- objects -------------------------------------------------------------------------------
    SceneObject& CreateObject(const std::string& name, Transform* parent, Scene* scene) override;
    void Destroy(Object* object, float delaySeconds);
    SceneObject* Instantiate(const SceneObject& original, Transform* parent, bool keepWorld);
    /// Clones a tree without waking it (scene building).
    SceneObject* CloneTree(const SceneObject& original, Transform* parent, Scene& scene) override;
    void DontDestroyOnLoad(SceneObject& object);
    /// Moves an object tree into another scene.
    void MoveToScene(SceneObject& root, Scene& scene) override;

    Scene& PersistentScene() { return *persistent_; }
    Scene& TemplateScene() override { return *templates_; }
    Scene* ActiveScene() const { return activeScene_; }
    std::vector<Scene*> LoadedScenes() const;
    /// Every scene whose objects can be active (loaded ones and the persistent scene).
    std::vector<Scene*> RunningScenes() const override;

    // ---- scenes --------------------------------------------------------------------------------
    /// Loads a scene now (outside a frame) or at the end of the current frame. False when broken.
    bool LoadSceneNow(const std::string& path, LoadSceneMode mode);
    void RequestLoad(const std::string& path, LoadSceneMode mode);
    std::shared_ptr<AsyncOperation> LoadAsync(const std::string& path, LoadSceneMode mode);
    /// Background loads still waiting (held or parsing).
    size_t PendingLoadCount() const { return asyncOps_.size(); }
    /// Scene loads that failed since the engine started (the headless driver's exit status).
    int FailedLoadCount() const { return failedLoads_; }
    /// Called after a scene becomes active (headless driver, tests).
    std::function<void(Scene&)> onSceneLoaded;

    // ---- assets --------------------------------------------------------------------------------
    std::map<std::pair<std::type_index, std::string>, std::unique_ptr<Asset>>& AssetCache() override { return assets_; }
    std::vector<std::unique_ptr<Asset>>& CodeAssets() override { return codeAssets_; }
    std::map<std::string, SceneObject*>& TemplateCache() override { return templateCache_; }

    // ---- dispatch internals --------------------------------------------------------------------
    void ComponentActivated(Component& c) override;
    void ComponentDeactivated(Component& c) override;
    void QueueStart(Component& c);
    size_t ActiveComponentCount() const { return activeCount_; }

private:
    void RunStarts();
    template <class F>
    void ForEachActive(const char* what, F&& call);
    void CompactActive();
    void EndOfFrame();
    void DestroyNow(SceneObject& object);
    void DestroyComponentNow(Component& c);
    void UnloadScene(Scene& scene);
    bool BuildScene(const std::string& path, const nlohmann::json& data, LoadSceneMode mode);
    void ActivateHeldLoads();
    /// Logs a failed load and, after start-up, shows it and brings the player back to a running scene.
    void LoadFailed(const std::string& path, const std::string& error, LoadSceneMode mode);

    static inline Engine* current_ = nullptr;
    EngineOptions options_;
    std::map<std::type_index, std::unique_ptr<EngineSystem>> systems_;
    std::vector<EngineSystem*> systemOrder_;

    std::vector<std::unique_ptr<Scene>> scenes_;
    std::unique_ptr<Scene> persistent_;
    std::unique_ptr<Scene> templates_;
    Scene* activeScene_ = nullptr;

    std::vector<Component*> active_;
    size_t activeCount_ = 0;
    bool activeDirty_ = false;
    std::vector<Ref<Component>> startQueue_;

    struct PendingDestroy {
        std::shared_ptr<ObjectHandle> handle;
        double dueTime;
    };
    std::vector<PendingDestroy> destroyQueue_;
    struct PendingLoad {
        std::string path;
        LoadSceneMode mode;
    };
    std::vector<PendingLoad> loadQueue_;
    std::vector<std::shared_ptr<AsyncOperation>> asyncOps_;

    std::map<std::pair<std::type_index, std::string>, std::unique_ptr<Asset>> assets_;
    std::vector<std::unique_ptr<Asset>> codeAssets_;
    std::map<std::string, SceneObject*> templateCache_;

    double fixedAccumulator_ = 0;
    bool inFrame_ = false;
    bool shuttingDown_ = false;
    int failedLoads_ = 0;
    bool recovering_ = false;
};

/// Removes an object (its children too) or a component at the end of the frame, or after
/// `delaySeconds` of scaled time. Until then it is alive.
void Destroy(Object* object, float delaySeconds = 0);
inline void Destroy(SceneObject& object, float delaySeconds = 0) { Destroy(&object, delaySeconds); }
/// Clones an object tree: "(Clone)" name, the original's active state, references inside the tree
/// re-pointed at the clones. An active clone wakes before this returns.
SceneObject& Instantiate(const SceneObject& original, Transform* parent = nullptr, bool keepWorld = true);
SceneObject& Instantiate(const SceneObject& original, Vec3 position, float rotation, Transform* parent = nullptr);
/// Keeps a root object (moved to the persistent scene) across scene loads.
void DontDestroyOnLoad(SceneObject& object);

/// Registers a module's system type with the engine.
/// Systems run in ascending `order` within each hook (input low, render and audio high).
#define QUORVEL_SYSTEM(S, order)                                                                   \
    [[maybe_unused]] static const bool quorvelSystem_##S = ::engine::Engine::RegisterSystem(      \
        std::type_index(typeid(S)), [](::engine::Engine& e) { return std::make_unique<S>(e); }, order)

}  // namespace engine
