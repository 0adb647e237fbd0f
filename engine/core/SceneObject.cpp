/*
 * Keeps each object's cached activeInHierarchy_ in step with its own switch, its parents and its
 * scene, and runs the component callbacks a change calls for. SetActive and OnParentChanged work
 * out the new state and pass a real change to PropagateActive, which handles components first,
 * then children. The World hears of a component before its OnEnable or OnDisable runs. Callbacks
 * may switch or re-parent objects in mid-walk, so activation tests the state again after them.
 */
#include "engine/core/SceneObject.h"

#include "engine/core/Guard.h"
#include "engine/core/Scene.h"
#include "engine/core/Trace.h"
#include "engine/core/World.h"

namespace engine {

SceneObject::SceneObject(std::string n) : transform_(std::make_unique<Transform>()) {
    name = std::move(n);
    transform_->object_ = this;
}

// Cuts the handles of the transform and all components before any is freed, so a component
// destructor following a Ref to a sibling finds null.
SceneObject::~SceneObject() {
    transform_->MarkDestroyed();
    for (auto& c : components_) c->MarkDestroyed();
}

void SceneObject::SetScene(Scene* scene) { scene_ = scene; }

// Reads the parent's cached flag, not the whole chain, so a parent's flag must be set before its
// children are worked out.
bool SceneObject::ParentChainActive() const {
    if (Transform* p = transform_->Parent()) return p->gameObject().activeInHierarchy_;
    return scene_ && scene_->running;
}

namespace {
void TraceActive(const SceneObject& o, bool on) {
    if (!Trace::IsOpen()) return;
    if (on) {
        Vec3 p = o.transform().Position();
        Trace::Event("activate", {{"object", o.name}, {"x", p.x}, {"y", p.y}});
    } else {
        Trace::Event("deactivate", {{"object", o.name}});
    }
}
}  // namespace

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    // Under an inactive parent only activeSelf_ changes: `now` stays false, nothing runs, and the
    // parent's later activation picks the object up.
    bool now = active && ParentChainActive();
    if (now != activeInHierarchy_) {
        PropagateActive(now);
        TraceActive(*this, now);
    }
}

void SceneObject::PropagateActive(bool on) {
    World& engine = World::Get();
    if (on) {
        activeInHierarchy_ = true;
        // Indexed because Awake or OnEnable may add components, which can reallocate the vector;
        // the size is read anew each round.
        for (size_t i = 0; i < components_.size(); ++i) {
            if (!activeInHierarchy_) return;  // a callback switched the object off again
            Component* c = components_[i].get();
            if (!c->awake_) {
                c->awake_ = true;
                RunGuarded(c, "Awake", [c] { c->Awake(); });
            }
            if (c->enabled_ && !c->inActiveList_ && activeInHierarchy_ && c->IsAlive()) {
                engine.ComponentActivated(*c);
                RunGuarded(c, "OnEnable", [c] { c->OnEnable(); });
            }
        }
        // A copy, since callbacks may re-parent children; the Parent test below skips one that has
        // moved away.
        std::vector<Transform*> children = transform_->Children();
        for (Transform* t : children) {
            if (!activeInHierarchy_) return;
            SceneObject& child = t->gameObject();
            if (child.activeSelf_ && !child.activeInHierarchy_ && t->Parent() == transform_.get())
                child.PropagateActive(true);
        }
    } else {
        activeInHierarchy_ = false;
        for (size_t i = 0; i < components_.size(); ++i) {
            Component* c = components_[i].get();
            if (c->inActiveList_) {
                engine.ComponentDeactivated(*c);
                RunGuarded(c, "OnDisable", [c] { c->OnDisable(); });
            }
        }
        std::vector<Transform*> children = transform_->Children();
        for (Transform* t : children) {
            SceneObject& child = t->gameObject();
            if (child.activeInHierarchy_ && t->Parent() == transform_.get()) child.PropagateActive(false);
        }
    }
}

// Joining a parent also means joining its scene; an object detached to the root stays in its
// present scene and follows that scene's running flag.
void SceneObject::OnParentChanged() {
    if (Transform* p = transform_->Parent()) {
        Scene* target = p->gameObject().scene_;
        if (target && target != scene_) World::Get().MoveToScene(*this, *target);
    }
    bool now = activeSelf_ && ParentChainActive();
    if (now != activeInHierarchy_) PropagateActive(now);
}

Component& SceneObject::AddComponent(std::unique_ptr<Component> c) {
    c->object_ = this;
    Component& ref = *c;
    components_.push_back(std::move(c));
    if (activeInHierarchy_) {
        ref.awake_ = true;
        RunGuarded(&ref, "Awake", [&] { ref.Awake(); });
        // Awake may have switched the object off, or off and on again, in which case
        // PropagateActive has already enabled this component.
        if (ref.enabled_ && activeInHierarchy_ && !ref.inActiveList_) {
            World::Get().ComponentActivated(ref);
            RunGuarded(&ref, "OnEnable", [&] { ref.OnEnable(); });
        }
    }
    return ref;
}

SceneObject& SceneObject::Create(const std::string& name, Transform* parent) {
    return World::Get().CreateObject(name, parent, nullptr);
}

// "First" follows the order of the scenes and their object lists, not the hierarchy.
SceneObject* SceneObject::FindWithTag(const std::string& tag) {
    for (Scene* s : World::Get().RunningScenes())
        for (auto& o : s->Objects())
            if (o->activeInHierarchy_ && o->tag == tag && o->IsAlive()) return o.get();
    return nullptr;
}

std::vector<SceneObject*> SceneObject::FindObjectsWithTag(const std::string& tag) {
    std::vector<SceneObject*> out;
    for (Scene* s : World::Get().RunningScenes())
        for (auto& o : s->Objects())
            if (o->activeInHierarchy_ && o->tag == tag) out.push_back(o.get());
    return out;
}

SceneObject* SceneObject::Find(const std::string& name) {
    for (Scene* s : World::Get().RunningScenes())
        for (auto& o : s->Objects())
            if (o->activeInHierarchy_ && o->name == name) return o.get();
    return nullptr;
}

}  // namespace engine
