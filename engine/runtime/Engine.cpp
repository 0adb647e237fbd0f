/*
 * Owns the scenes, systems and assets of the one current engine and drives its frames. Frame calls
 * systems and started components in a fixed order; ComponentActivated and ComponentDeactivated
 * keep `active_`, the list those passes walk, and RunStarts gives new components their Start
 * first. Destroy requests, and scene loads asked for during a frame, wait in queues until
 * EndOfFrame, after the last component pass. Loads end in BuildScene or, on an error, in
 * LoadFailed, which may load the current scene afresh.
 */
#include "engine/runtime/Engine.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>

#include "engine/core/Application.h"
#include "engine/core/Excerpt.h"
#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/core/Notice.h"
#include "engine/core/Random.h"
#include "engine/runtime/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/data/Asset.h"
#include "engine/data/Assets.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/SceneFile.h"
#include "engine/task/Scheduler.h"

namespace engine {

namespace {
struct SystemEntry {
    std::type_index type;
    Engine::SystemFactory factory;
    int order;
};
std::vector<SystemEntry>& SystemFactories() {
    static std::vector<SystemEntry> list;
    return list;
}
}  // namespace

bool Engine::RegisterSystem(std::type_index type, SystemFactory factory, int order) {
    SystemFactories().push_back({type, std::move(factory), order});
    return true;
}

// The engine is made current before the factories run, since a system under construction may ask
// for it through Engine::Get. The persistent scene is running from the start, so parentless
// objects created there wake at once; the template scene is not, so its objects stay asleep.
Engine::Engine(EngineOptions options) : options_(options) {
    ENGINE_ASSERT(current_ == nullptr, "only one Engine at a time");
    current_ = this;
    World::SetCurrent(this);
    AssetHost::SetCurrent(this);
    Time::Reset();
    Application::Reset();
    Screen::Reset();
    Notice::Reset();
    Screen::SetDisplaySize(options.screenWidth, options.screenHeight);
    persistent_ = std::make_unique<Scene>();
    persistent_->name = "DontDestroyOnLoad";
    persistent_->running = true;
    templates_ = std::make_unique<Scene>();
    templates_->name = "Templates";
    templates_->running = false;

    // A sorted copy, so the registrations remain for a later engine. Systems of equal `order` keep
    // their registration order. The resulting `systemOrder_` is the call order in each frame and,
    // reversed, the order of destruction.
    auto factories = SystemFactories();
    std::stable_sort(factories.begin(), factories.end(),
                     [](const SystemEntry& a, const SystemEntry& b) { return a.order < b.order; });
    for (auto& f : factories) {
        auto system = f.factory(*this);
        systemOrder_.push_back(system.get());
        systems_[f.type] = std::move(system);
    }
}

// Scenes go first, while the systems still exist, because OnDisable and OnDestroy may call them,
// as WorldRenderer::OnDisable does. `current_` is cleared after the systems are gone for the same
// reason: Get() asserts without it.
Engine::~Engine() {
    shuttingDown_ = true;
    for (auto& s : scenes_) UnloadScene(*s);
    scenes_.clear();
    UnloadScene(*persistent_);
    for (auto& o : templates_->RootObjects()) DestroyNow(*o);
    Scheduler::Get().Clear();
    for (auto& [key, a] : assets_) a->MarkDestroyed();
    assets_.clear();
    codeAssets_.clear();
    templateCache_.clear();
    // Systems go in reverse order, one at a time, so a system may still look up the ones it uses.
    for (auto it = systemOrder_.rbegin(); it != systemOrder_.rend(); ++it)
        for (auto& [type, system] : systems_)
            if (system.get() == *it) system.reset();
    systemOrder_.clear();
    systems_.clear();
    current_ = nullptr;
    World::SetCurrent(nullptr);
    AssetHost::SetCurrent(nullptr);
    Log::Flush();  // the game quits: a count held back is written now, whatever ends the process
}

Engine& Engine::Get() {
    ENGINE_ASSERT(current_ != nullptr, "no Engine is running");
    return *current_;
}

// ---- frame loop ---------------------------------------------------------------------------------

template <class F>
void Engine::ForEachActive(const char* what, F&& call) {
    // The count is taken once, so components activated during the pass wait for a later one;
    // access is by index because an activation can reallocate `active_`. Slots emptied meanwhile
    // stay null until CompactActive runs after the loop.
    size_t n = active_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = active_[i];
        if (!c || !c->started_) continue;
        RunGuarded(c, what, [&] { call(c); });
    }
    CompactActive();
}

void Engine::Frame(float unscaledDelta) {
    // While this is set, RequestLoad queues loads instead of running them, so a script cannot
    // unload the scene whose components are being called.
    inFrame_ = true;
    Time::BeginFrame(unscaledDelta);
    for (EngineSystem* s : systemOrder_) s->BeginFrame();
    RunStarts();

    const double fixed = static_cast<double>(Time::fixedDeltaTime());
    fixedAccumulator_ += static_cast<double>(Time::deltaTime());
    // With a step of 0.02 s, a frame of 0.05 s runs this twice and carries 0.01 s over; a next
    // frame of 0.01 s then completes one more step. The 1e-7 lets a step run when rounding leaves
    // the sum just short.
    while (fixedAccumulator_ >= fixed - 1e-7) {
        fixedAccumulator_ -= fixed;
        Time::SetInFixedStep(true);
        RunStarts();
        ForEachActive("FixedUpdate", [](Component* c) { c->FixedUpdate(); });
        for (EngineSystem* s : systemOrder_) s->PhysicsStep(Time::fixedDeltaTime());
        Time::SetInFixedStep(false);
    }

    // Needed again after the fixed steps: ForEachActive skips components without a Start, so those
    // the last step activated would miss this Update.
    RunStarts();
    ForEachActive("Update", [](Component* c) { c->Update(); });
    Scheduler::Get().RunFrame(Time::frameCount(), Time::deltaTime());
    ForEachActive("LateUpdate", [](Component* c) { c->LateUpdate(); });
    for (EngineSystem* s : systemOrder_) s->AfterLateUpdate();
    EndOfFrame();
    for (EngineSystem* s : systemOrder_) s->EndFrame();
    inFrame_ = false;
}

void Engine::RunFor(double seconds, float frameDelta) {
    // A frame that takes no time (0, negative, NaN) would never reach the end.
    if (Time::SaneDelta(frameDelta) <= 0) {
        Log::Error("RunFor: a frame time of {0} s never advances", frameDelta);
        return;
    }
    // The 1e-9 keeps rounding from adding a frame: when one second is asked for, frames summing to
    // 0.9999999999 s are enough.
    double end = Time::unscaledTime() + seconds - 1e-9;
    while (!Application::IsQuitting() && Time::unscaledTime() < end) Frame(frameDelta);
}

void Engine::RunStarts() {
    // Start may activate further components, which join the queue, so rounds repeat until one adds
    // nothing. The swap gives the round its own vector, since QueueStart may grow `startQueue_`
    // meanwhile.
    while (!startQueue_.empty()) {
        std::vector<Ref<Component>> queue;
        queue.swap(startQueue_);
        for (auto& r : queue) {
            Component* c = r.Get();
            if (!c) continue;
            // Cleared before the checks: a component switched off before its Start is dropped here
            // and must be able to queue again when reactivated.
            c->startQueued_ = false;
            if (c->started_ || !c->inActiveList_) continue;
            // Set before the call, so a Start that switches its own component off and on does not
            // queue it a second time.
            c->started_ = true;
            RunGuarded(c, "Start", [c] { c->Start(); });
        }
    }
}

void Engine::QueueStart(Component& c) {
    if (c.startQueued_ || c.started_) return;
    c.startQueued_ = true;
    startQueue_.push_back(Ref<Component>(&c));
}

void Engine::ComponentActivated(Component& c) {
    if (c.inActiveList_) return;
    c.inActiveList_ = true;
    c.activeIndex_ = active_.size();
    active_.push_back(&c);
    ++activeCount_;
    if (!c.started_) QueueStart(c);
}

void Engine::ComponentDeactivated(Component& c) {
    if (!c.inActiveList_) return;
    c.inActiveList_ = false;
    ++c.disableEpoch;
    // The slot is emptied, not erased: erasing would shift later components under a running
    // ForEachActive, which would then skip one. `activeIndex_` finds the slot without a search.
    if (c.activeIndex_ < active_.size() && active_[c.activeIndex_] == &c) active_[c.activeIndex_] = nullptr;
    --activeCount_;
    activeDirty_ = true;
}

// Closes the gaps in place and keeps the order: [A, null, C] becomes [A, C], with C's index going
// from 2 to 1. It must not run inside a pass, whose loop relies on fixed positions.
void Engine::CompactActive() {
    if (!activeDirty_) return;
    size_t w = 0;
    for (size_t r = 0; r < active_.size(); ++r) {
        Component* c = active_[r];
        if (!c) continue;
        c->activeIndex_ = w;
        active_[w++] = c;
    }
    active_.resize(w);
    activeDirty_ = false;
}

// ---- objects ------------------------------------------------------------------------------------

SceneObject& Engine::CreateObject(const std::string& name, Transform* parent, Scene* scene) {
    if (!scene) scene = parent ? parent->gameObject().scene() : activeScene_;
    if (!scene) scene = persistent_.get();
    SceneObject& o = scene->Adopt(std::make_unique<SceneObject>(name));
    if (parent) {
        o.transform().parent_ = parent;
        parent->children_.push_back(&o.transform());
    }
    // A parentless object wakes only if its scene is running; in a scene still being built it
    // sleeps until BuildScene wakes the roots.
    bool parentActive = parent ? parent->gameObject().activeInHierarchy() : scene->running;
    if (parentActive) o.PropagateActive(true);
    return o;
}

// Works in two passes. The first creates the objects, transforms and components and records each
// original with its copy in `ctx`; the second clones the fields once that map is complete, so a
// field may refer to an object anywhere in the tree. Nothing is woken here; Instantiate does that
// after placing the root.
SceneObject* Engine::CloneTree(const SceneObject& original, Transform* parent, Scene& scene) {
    CloneContext ctx;
    std::vector<std::pair<const SceneObject*, SceneObject*>> pairs;
    auto make = [&](auto& self, const SceneObject& src, Transform* par) -> SceneObject* {
        auto fresh = std::make_unique<SceneObject>(src.name);
        fresh->tag = src.tag;
        fresh->SetActiveSilently(src.activeSelf());
        Transform& st = src.transform();
        Transform& dt = fresh->transform();
        dt.localPosition_ = st.localPosition_;
        dt.localRotation_ = st.localRotation_;
        dt.localScale_ = st.localScale_;
        SceneObject& o = scene.Adopt(std::move(fresh));
        if (par) {
            dt.parent_ = par;
            par->children_.push_back(&dt);
        }
        ctx.map[&src] = &o;
        ctx.map[&st] = &dt;
        for (auto& c : src.Components()) {
            const Component& original = *c;
            const ComponentType* type = ComponentRegistry::Find(std::type_index(typeid(original)));
            if (!type) {
                Log::Error("Cannot clone component {0} on '{1}': its type is not registered", c->TypeName(),
                           Excerpt(src.name));
                continue;
            }
            auto copy = type->create();
            copy->object_ = &o;
            copy->enabled_ = c->enabled_;
            ctx.map[c.get()] = copy.get();
            o.components_.push_back(std::move(copy));
        }
        pairs.push_back({&src, &o});
        for (Transform* child : st.Children()) self(self, child->gameObject(), &dt);
        return &o;
    };
    SceneObject* root = make(make, original, parent);
    for (auto& [src, dst] : pairs) {
        // Counts copies, not originals. With components A, B and C, of which B is unregistered,
        // the first pass made two copies, so C's fields belong at index 1; the same `type` test
        // keeps the passes in step.
        size_t n = 0;
        for (auto& c : src->Components()) {
            const Component& original = *c;
            const ComponentType* type = ComponentRegistry::Find(std::type_index(typeid(original)));
            if (!type) continue;
            Component* copy = dst->components_[n++].get();
            for (auto& f : *type->fields) f.clone(copy, c.get(), ctx);
        }
    }
    return root;
}

SceneObject* Engine::Instantiate(const SceneObject& original, Transform* parent, bool keepWorld) {
    Scene* scene = parent ? parent->gameObject().scene() : activeScene_;
    if (!scene) scene = persistent_.get();
    // The world pose is read for `keepWorld`. An unparented original at x 2, cloned under an
    // unscaled, unrotated parent at x 10, stays at 2 with it and lands at 12 without, since the
    // copied local position then counts from the parent. Scale is not adjusted: the local scale is
    // copied as it is.
    Vec3 pos = original.transform().Position();
    float rot = original.transform().Rotation();
    SceneObject* root = CloneTree(original, parent, *scene);
    root->name = original.name + "(Clone)";
    if (keepWorld) {
        root->transform().SetPosition(pos);
        root->transform().SetRotation(rot);
    }
    bool parentActive = parent ? parent->gameObject().activeInHierarchy() : scene->running;
    if (root->activeSelf() && parentActive) {
        root->PropagateActive(true);
        if (Trace::IsOpen()) {
            Vec3 p = root->transform().Position();
            Trace::Event("activate", {{"object", root->name}, {"x", p.x}, {"y", p.y}});
        }
    }
    return root;
}

void Engine::MoveToScene(SceneObject& root, Scene& scene) {
    std::vector<SceneObject*> tree;
    auto collect = [&](auto& self, SceneObject& o) -> void {
        tree.push_back(&o);
        for (Transform* c : o.transform().Children()) self(self, c->gameObject());
    };
    collect(collect, root);
    // A scene owns children as well as roots, so the tree is handed over object by object. Parent
    // links are left as they are.
    for (SceneObject* o : tree) {
        Scene* from = o->scene();
        if (from == &scene || !from) continue;
        scene.Adopt(from->Release(*o));
    }
}

void Engine::DontDestroyOnLoad(SceneObject& object) {
    SceneObject* root = &object;
    while (root->transform().Parent()) root = &root->transform().Parent()->gameObject();
    if (root != &object) Log::Warning("DontDestroyOnLoad only works for root objects; '{0}' keeps its root",
                                      Excerpt(object.name));
    MoveToScene(*root, *persistent_);
}

void Engine::Destroy(Object* object, float delaySeconds) {
    if (!object || !object->IsAlive()) return;
    // The handle lets EndOfFrame find a null target when the object has gone in the meantime. A
    // negative or NaN delay counts as 0, which makes the object due at the next EndOfFrame.
    destroyQueue_.push_back({object->Handle(), Time::time() + std::max(0.0f, delaySeconds)});
}

// The component leaves the active list before its callbacks run, and OnDestroy is called only if
// it woke. The object is fetched before the erase, because erasing the entry frees `c`.
void Engine::DestroyComponentNow(Component& c) {
    if (!c.IsAlive()) return;
    if (c.inActiveList_) {
        ComponentDeactivated(c);
        RunGuarded(&c, "OnDisable", [&] { c.OnDisable(); });
    }
    if (c.awake_) RunGuarded(&c, "OnDestroy", [&] { c.OnDestroy(); });
    SceneObject& o = c.gameObject();
    c.MarkDestroyed();
    auto& list = o.components_;
    for (auto it = list.begin(); it != list.end(); ++it)
        if (it->get() == &c) {
            list.erase(it);
            break;
        }
}

// Tears down an object and its descendants in stages: switch off, OnDestroy, detach, mark, free.
// Keeping the stages apart means this method frees no object of the tree until the last OnDestroy
// has run. A nested call for an object already under way returns at `pendingDestroy`.
void Engine::DestroyNow(SceneObject& object) {
    if (!object.IsAlive() || object.pendingDestroy) return;
    object.pendingDestroy = true;
    if (object.activeInHierarchy()) object.PropagateActive(false);
    std::vector<SceneObject*> tree;
    auto collect = [&](auto& self, SceneObject& o) -> void {
        tree.push_back(&o);
        o.pendingDestroy = true;
        for (Transform* c : o.transform().Children()) self(self, c->gameObject());
    };
    collect(collect, object);
    for (SceneObject* o : tree)
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            // An earlier callback may have switched the component on again; it must leave
            // `active_` here, or the list would point to freed memory.
            if (c->inActiveList_) ComponentDeactivated(*c);
            if (c->awake_) RunGuarded(c, "OnDestroy", [c] { c->OnDestroy(); });
        }
    // The parent lives on, so its child list must lose this entry before the object is freed.
    // Links inside the tree need no such step, as both ends go together.
    if (Transform* p = object.transform().Parent()) {
        auto& sib = p->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), &object.transform()), sib.end());
        object.transform().parent_ = nullptr;
    }
    for (SceneObject* o : tree) {
        o->MarkDestroyed();
        o->transform().MarkDestroyed();
        for (auto& c : o->components_) c->MarkDestroyed();
    }
    for (SceneObject* o : tree) {
        if (Scene* s = o->scene()) s->Release(*o);  // the released unique_ptr frees it here
    }
}

void Engine::EndOfFrame() {
    if (!destroyQueue_.empty()) {
        std::vector<PendingDestroy> due;
        std::vector<PendingDestroy> later;
        double now = Time::time();
        for (auto& d : destroyQueue_) (d.dueTime <= now + 1e-9 ? due : later).push_back(d);
        // Replaced before anything is destroyed, so a Destroy called from an OnDestroy joins the
        // new queue and is handled at the end of the next frame.
        destroyQueue_ = std::move(later);
        for (auto& d : due) {
            Object* target = d.handle->target;
            if (!target) continue;
            if (auto* o = dynamic_cast<SceneObject*>(target))
                DestroyNow(*o);
            else if (auto* c = dynamic_cast<Component*>(target)) {
                if (dynamic_cast<Transform*>(c)) {
                    Log::Error("A Transform cannot be destroyed on its own; destroy its object");
                    continue;
                }
                DestroyComponentNow(*c);
            } else if (auto* a = dynamic_cast<Asset*>(target))
                Assets::Destroy(a);
        }
    }
    std::vector<PendingLoad> loads;
    // Loads requested while these run, for example by an Awake in the new scene, enter the emptied
    // queue and wait for the next frame, because `inFrame_` is still set.
    loads.swap(loadQueue_);
    for (auto& l : loads) LoadSceneNow(l.path, l.mode);
    ActivateHeldLoads();
    CompactActive();
}

// ---- scenes -------------------------------------------------------------------------------------

std::vector<Scene*> Engine::LoadedScenes() const {
    std::vector<Scene*> out;
    for (auto& s : scenes_) out.push_back(s.get());
    return out;
}

std::vector<Scene*> Engine::RunningScenes() const {
    std::vector<Scene*> out = LoadedScenes();
    out.push_back(persistent_.get());
    return out;
}

void Engine::UnloadScene(Scene& scene) {
    for (SceneObject* root : scene.RootObjects())
        if (root->IsAlive()) DestroyNow(*root);
    scene.running = false;
}

bool Engine::BuildScene(const std::string& path, const nlohmann::json& data, LoadSceneMode mode) {
    auto scene = std::make_unique<Scene>();
    scene->path = path;
    scene->name = data.is_object() && data.contains("name") && data["name"].is_string()
                      ? data["name"].get<std::string>()
                      : std::filesystem::path(path).stem().string();
    const auto& build = SceneManager::BuildScenes();
    for (size_t i = 0; i < build.size(); ++i)
        if (build[i] == path) scene->buildIndex = static_cast<int>(i);
    // Built before the old scenes are touched, so on bad data LoadFailed still finds the current
    // scene loaded.
    std::vector<SceneObject*> roots;
    try {
        roots = SceneFile::Build(data, path, *scene);
    } catch (const DataError& e) {
        LoadFailed(path, e.what(), mode);
        return false;
    }
    if (mode == LoadSceneMode::Single) {
        std::vector<std::unique_ptr<Scene>> old;
        // With the list moved aside and no active scene, a parentless object created by an
        // OnDestroy goes to the persistent scene unless another is named.
        old.swap(scenes_);
        activeScene_ = nullptr;
        for (auto& s : old) UnloadScene(*s);
    }
    Scene* raw = scene.get();
    scenes_.push_back(std::move(scene));
    if (mode == LoadSceneMode::Single || !activeScene_) activeScene_ = raw;
    // Set before the roots wake, so that parentless objects an Awake creates in this scene wake at
    // once. The activeInHierarchy test below passes over roots that are already awake.
    raw->running = true;
    Trace::Event("scene", {{"name", raw->name}});
    for (SceneObject* root : raw->RootObjects())
        if (root->IsAlive() && root->activeSelf() && !root->activeInHierarchy()) root->PropagateActive(true);
    if (onSceneLoaded) onSceneLoaded(*raw);
    return true;
}

bool Engine::LoadSceneNow(const std::string& path, LoadSceneMode mode) {
    nlohmann::json data;
    try {
        data = SceneFile::ReadFile(path);
    } catch (const DataError& e) {
        LoadFailed(path, e.what(), mode);
        return false;
    }
    return BuildScene(path, data, mode);
}

void Engine::LoadFailed(const std::string& path, const std::string& error, LoadSceneMode mode) {
    ++failedLoads_;
    const std::string line = Log::Format("Scene '{0}' could not be loaded: {1}", Excerpt(path, 200), error);
    Log::Error(line);
    Scene* from = activeScene_;
    if (!from || recovering_) return;  // the first scene: the caller stops; a failed recovery: nothing more
    // After start-up the player is told, and is not left behind a transition that was to end in
    // the new scene: the scene they came from starts afresh (its wipe, pause or end panel gone),
    // with time running. The build's first scene is kept as it is: it runs the start-up that asked
    // for the load, and starting it again would only repeat the failure; the player waits there, so
    // the notice stays. Where nothing is replaced (an additive load, the first scene, a restart
    // that fails too), time is left as it was: a paused game stays paused behind its panel.
    const bool replacing = mode == LoadSceneMode::Single;
    const bool restart = replacing && !from->path.empty() && from->buildIndex != 0;
    if (!restart) {
        Notice::Show(line, replacing ? Notice::kUntilReplaced : Notice::kSeconds);
        return;
    }
    Notice::Show(line, Notice::kSeconds);
    const float scale = Time::timeScale();
    if (scale == 0) Time::SetTimeScale(1);  // before the restart, so the fresh scene may stop it again
    // A failure inside this restart comes back to LoadFailed, which returns at its `recovering_`
    // test; without the flag a scene that cannot be read would restart itself without end.
    recovering_ = true;
    const bool restarted = LoadSceneNow(from->path, LoadSceneMode::Single);
    recovering_ = false;
    if (restarted) return;
    Time::SetTimeScale(scale);
    Notice::Show(line, Notice::kUntilReplaced);  // the player is left where they were
}

void Engine::RequestLoad(const std::string& path, LoadSceneMode mode) {
    if (inFrame_)
        loadQueue_.push_back({path, mode});
    else
        LoadSceneNow(path, mode);
}

std::shared_ptr<AsyncOperation> Engine::LoadAsync(const std::string& path, LoadSceneMode mode) {
    auto op = std::make_shared<AsyncOperation>();
    op->path = path;
    op->mode = mode;
    op->sceneName = std::filesystem::path(path).stem().string();
    std::string file = path;
    // The lambda owns its copy of the path, as the caller's string may be gone before the worker
    // reads it. An exception from ReadFile is kept in the future and thrown by get() in
    // ActivateHeldLoads, on the thread that runs the frame.
    op->parsed = std::async(std::launch::async, [file] { return SceneFile::ReadFile(file); }).share();
    asyncOps_.push_back(op);
    return op;
}

void Engine::ActivateHeldLoads() {
    if (asyncOps_.empty()) return;
    // A held load nobody holds any more (replaced by a newer request) can never be released: drop
    // it, with its parsed scene, once its parse has finished.
    std::erase_if(asyncOps_, [](const std::shared_ptr<AsyncOperation>& op) {
        // A use count of 1 means that only `asyncOps_` holds the operation. The wait_for test
        // matters because releasing the last future of a running std::async task blocks until the
        // task ends.
        return op.use_count() == 1 && !op->allowSceneActivation &&
               op->parsed.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    });
    // A copy, because building a scene or a `completed` callback may call LoadAsync and change
    // `asyncOps_`; loads added that way wait for the next frame.
    std::vector<std::shared_ptr<AsyncOperation>> ops = asyncOps_;
    for (auto& op : ops) {
        bool ready = op->parsed.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
        if (ready && op->progress < 0.9f) op->progress = 0.9f;
        if (!op->allowSceneActivation) continue;
        asyncOps_.erase(std::find(asyncOps_.begin(), asyncOps_.end(), op));
        nlohmann::json data;
        bool ok = true;
        try {
            data = op->parsed.get();
        } catch (const std::exception& e) {
            LoadFailed(op->path, e.what(), op->mode);
            ok = false;
        }
        if (ok) ok = BuildScene(op->path, data, op->mode);
        // The result is written before `completed` runs, so the callback sees a finished
        // operation. A failed load also ends with `isDone` set and progress 1 but gets no
        // callback; `failed` tells the two apart.
        op->failed = !ok;
        op->isDone = true;
        op->progress = 1;
        if (ok && op->completed) {
            try {
                op->completed();
            } catch (const std::exception& e) {
                Log::Error("Scene load callback ended by an exception: {0}", std::string(e.what()));
            }
        }
    }
}

// ---- free functions -----------------------------------------------------------------------------

void Destroy(Object* object, float delaySeconds) { Engine::Get().Destroy(object, delaySeconds); }

SceneObject& Instantiate(const SceneObject& original, Transform* parent, bool keepWorld) {
    return *Engine::Get().Instantiate(original, parent, keepWorld);
}

SceneObject& Instantiate(const SceneObject& original, Vec3 position, float rotation, Transform* parent) {
    // Place before waking, so Awake and OnEnable see the final pose.
    bool active = original.activeSelf();
    SceneObject& proto = const_cast<SceneObject&>(original);
    // Instantiate copies the active flag, so clearing it on the original for a moment yields a
    // clone that sleeps while it is placed. SetActive below then gives the clone the original's
    // state.
    proto.SetActiveSilently(false);
    SceneObject& clone = *Engine::Get().Instantiate(original, parent, true);
    proto.SetActiveSilently(active);
    clone.transform().SetPosition(position);
    clone.transform().SetRotation(rotation);
    clone.SetActiveSilently(false);
    clone.SetActive(active);
    return clone;
}

void DontDestroyOnLoad(SceneObject& object) { Engine::Get().DontDestroyOnLoad(object); }

}  // namespace engine
