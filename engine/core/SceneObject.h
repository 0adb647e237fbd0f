#pragma once
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;

/// A named, tagged object of a scene with a transform and components.
/// It is active in the scene when it and all its parents are active and its scene is running.
class SceneObject : public Object {
public:
    explicit SceneObject(std::string name = "GameObject");
    ~SceneObject() override;

    std::string tag = "Untagged";

    Transform& transform() const { return *transform_; }
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    /// Switches the object on or off; waking, enabling and disabling happen before this returns.
    void SetActive(bool active);
    bool CompareTag(const std::string& t) const { return tag == t; }
    Scene* scene() const { return scene_; }

    template <class T>
    T* GetComponent() const {
        if constexpr (std::is_same_v<T, Transform>) {
            return transform_.get();
        } else {
            for (auto& c : components_)
                if (auto* p = dynamic_cast<T*>(c.get())) return p;
            return nullptr;
        }
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* p = dynamic_cast<T*>(c.get())) out.push_back(p);
        return out;
    }
    /// First component of type T on this object or its descendants (active ones unless includeInactive).
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_ && scene_) return nullptr;
        if (T* p = GetComponent<T>()) return p;
        for (Transform* c : transform_->Children())
            if (T* p = c->gameObject().template GetComponentInChildren<T>(includeInactive)) return p;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_ && scene_) return;
        for (T* p : GetComponents<T>()) out.push_back(p);
        for (Transform* c : transform_->Children()) c->gameObject().GetComponentsInChildren(out, includeInactive);
    }
    template <class T>
    T* GetComponentInParent() const {
        for (Transform* t = transform_.get(); t; t = t->Parent())
            if (T* p = t->gameObject().template GetComponent<T>()) return p;
        return nullptr;
    }
    /// Adds a component; on an active object it wakes and enables at once.
    template <class T>
    T& AddComponent() {
        auto c = std::make_unique<T>();
        T& ref = *c;
        AddComponent(std::move(c));
        return ref;
    }
    Component& AddComponent(std::unique_ptr<Component> c);
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

    /// Creates a new object, switched on, in the active scene (under `parent` when given).
    static SceneObject& Create(const std::string& name, Transform* parent = nullptr);
    /// First active object with this tag in any running scene, or null.
    static SceneObject* FindWithTag(const std::string& tag);
    static std::vector<SceneObject*> FindObjectsWithTag(const std::string& tag);
    /// First active object with this name in any running scene, or null.
    static SceneObject* Find(const std::string& name);

    // Engine internals.
    void OnParentChanged();
    void SetScene(Scene* scene);
    void SetActiveSilently(bool active) { activeSelf_ = active; }
    void PropagateActive(bool active);
    bool pendingDestroy = false;
    size_t sceneSlot = 0;

private:
    friend class Engine;
    bool ParentChainActive() const;
    std::unique_ptr<Transform> transform_;
    std::vector<std::unique_ptr<Component>> components_;
    Scene* scene_ = nullptr;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
};

template <class T>
T* Component::GetComponent() const {
    return object_->GetComponent<T>();
}

}  // namespace engine
