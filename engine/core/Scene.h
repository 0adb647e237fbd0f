#pragma once
#include <memory>
#include <string>
#include <vector>

namespace engine {

class SceneObject;

/// A loaded scene: it owns every object in it, roots and children alike.
class Scene {
public:
    std::string name;
    std::string path;
    int buildIndex = -1;
    /// Objects of a running scene can be active; templates live in a scene that never runs.
    bool running = false;

    std::vector<SceneObject*> RootObjects() const;
    const std::vector<std::unique_ptr<SceneObject>>& Objects() const { return objects_; }
    size_t ObjectCount() const { return objects_.size(); }

    SceneObject& Adopt(std::unique_ptr<SceneObject> object);
    std::unique_ptr<SceneObject> Release(SceneObject& object);

private:
    std::vector<std::unique_ptr<SceneObject>> objects_;
};

}  // namespace engine
