#pragma once
#include <string>
#include <typeindex>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace engine {

class SceneObject;
class Transform;
class Collider2D;
struct Collision2D;
struct PointerEvent;

/// A behaviour attached to a scene object.
///
/// Lifecycle, in the order the engine calls it:
///  - Awake: once, when the object is first active in its scene (not before; an object created
///    switched off wakes on its first switch-on). Runs even if the component is disabled.
///  - OnEnable: right after Awake, and on every later switch-on, for enabled components.
///    Awake then OnEnable run per component, for the object and its active children,
///    before the call that activated them returns. On scene activation every object of
///    the scene is woken and enabled before any Start runs.
///  - Start: once, before the component's first FixedUpdate or Update.
///  - FixedUpdate: every physics step (0.02 s of scaled time), then the physics world steps
///    and the step's contact callbacks run (OnCollision*, OnTrigger*).
///  - Update: once per frame; then routine continuations; then LateUpdate.
///  - OnDisable: when the component or its object is switched off, or before OnDestroy.
///  - OnDestroy: at the end of the frame in which Destroy was called, for awakened components.
/// Every callback runs inside the engine's guard: an exception ends that callback and is logged.
class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    SceneObject& gameObject() const { return *object_; }
    /// False only for a component not yet attached to an object.
    bool HasObject() const { return object_ != nullptr; }
    Transform& transform() const;
    const std::string& tag() const;
    bool CompareTag(const std::string& t) const { return tag() == t; }

    /// Enabled flag of the component itself; effective only while its object is active.
    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    /// Enabled and on an active object, awake.
    bool IsActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const;

    /// Type name as registered for scene files.
    const std::string& TypeName() const;
    /// Records the name a component type is registered under (the component registry calls this).
    static void NameType(std::type_index type, const std::string& name);

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnCollisionEnter(const Collision2D&) {}
    virtual void OnCollisionStay(const Collision2D&) {}
    virtual void OnCollisionExit(const Collision2D&) {}
    virtual void OnTriggerEnter(Collider2D&) {}
    virtual void OnTriggerExit(Collider2D&) {}
    virtual void OnPointerEnter(const PointerEvent&) {}

private:
    friend class SceneObject;
    friend class Engine;
    SceneObject* object_ = nullptr;
    bool enabled_ = true;
    bool awake_ = false;
    bool started_ = false;
    bool inActiveList_ = false;  // currently counted as enabled on an active object
    bool startQueued_ = false;
    size_t activeIndex_ = 0;
    mutable const std::string* typeName_ = nullptr;

public:
    /// Incremented each time the component stops being active; object routines stop on a change.
    unsigned disableEpoch = 0;
};

}  // namespace engine
