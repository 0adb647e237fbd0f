#pragma once
#include <string>
#include <vector>

#include "engine/core/Assert.h"

namespace engine {

class Component;
class Scene;
class SceneObject;
class Transform;

/// What objects and components need from whoever runs them: where a new object goes, which scenes
/// are running, and the list of components that get callbacks. The frame loop (engine/runtime)
/// provides it; core calls it through this interface and knows nothing of the loop itself.
class World {
public:
    /// The running world; stops the program when there is none.
    static World& Get() {
        ENGINE_ASSERT(current_ != nullptr, "no Engine is running");
        return *current_;
    }

    virtual SceneObject& CreateObject(const std::string& name, Transform* parent, Scene* scene) = 0;
    /// Clones a tree without waking it (scene building).
    virtual SceneObject* CloneTree(const SceneObject& original, Transform* parent, Scene& scene) = 0;
    /// Moves an object tree into another scene.
    virtual void MoveToScene(SceneObject& root, Scene& scene) = 0;
    /// The scene that holds templates; it never runs.
    virtual Scene& TemplateScene() = 0;
    /// Every scene whose objects can be active (loaded ones and the persistent scene).
    virtual std::vector<Scene*> RunningScenes() const = 0;
    /// A component became enabled on an active object, or stopped being so.
    virtual void ComponentActivated(Component& c) = 0;
    virtual void ComponentDeactivated(Component& c) = 0;

protected:
    World() = default;
    virtual ~World() = default;
    /// The runner makes itself the world when it starts and clears it when it stops.
    static void SetCurrent(World* world) { current_ = world; }

private:
    static inline World* current_ = nullptr;
};

}  // namespace engine
