/*
 * Moves ownership of objects in and out of a scene, keeping sceneSlot equal to each object's index
 * so removal needs no search.
 */
#include "engine/core/Scene.h"

#include "engine/core/SceneObject.h"

namespace engine {

std::vector<SceneObject*> Scene::RootObjects() const {
    std::vector<SceneObject*> roots;
    for (auto& o : objects_)
        if (!o->transform().Parent()) roots.push_back(o.get());
    return roots;
}

SceneObject& Scene::Adopt(std::unique_ptr<SceneObject> object) {
    object->sceneSlot = objects_.size();
    object->SetScene(this);
    objects_.push_back(std::move(object));
    return *objects_.back();
}

// The object must belong to this scene. The last object fills the gap, so order can change:
// releasing slot 1 of 4 moves slot 3 there.
std::unique_ptr<SceneObject> Scene::Release(SceneObject& object) {
    size_t slot = object.sceneSlot;
    std::unique_ptr<SceneObject> out = std::move(objects_[slot]);
    if (slot + 1 != objects_.size()) {
        objects_[slot] = std::move(objects_.back());
        objects_[slot]->sceneSlot = slot;
    }
    objects_.pop_back();
    out->SetScene(nullptr);
    return out;
}

}  // namespace engine
