#include "engine/data/SceneFile.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>

#include "engine/core/Excerpt.h"
#include "engine/core/World.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/data/Assets.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/DataError.h"
#include "engine/data/FieldCodec.h"
#include "engine/data/JsonNesting.h"
#include "engine/data/TemplateChain.h"
#include "engine/data/TemplateError.h"

namespace engine {

namespace {
// The most a scene, template or build list file may hold. The game's largest is about 55 KB; reading
// also stops here, for a file that grows while it is read.
constexpr std::uintmax_t kMaxFileBytes = std::uintmax_t{64} << 20;

[[noreturn]] void FailTooBig(const std::string& name, const std::string& size) {
    throw DataError(name + ": the file is " + size + " bytes, more than the 64 MiB a scene file may hold");
}
}  // namespace

nlohmann::json SceneFile::ReadFile(const std::string& path) {
    namespace fs = std::filesystem;
    // The path may come from a reference inside another file: quoted short.
    const std::string name = Excerpt(path, 200);
    std::string file = Assets::Resolve(path);
    std::error_code ec;
    if (file.empty()) {
        // Something else may stand there: a folder, a device or a pipe is never read.
        std::string there = Assets::Locate(path);
        if (there.empty()) throw DataError(name + ": file not found");
        if (fs::is_directory(there, ec)) throw DataError(name + ": is a folder, not a file");
        throw DataError(name + ": is not a regular file");
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) throw DataError(name + ": file cannot be opened");
    const std::uintmax_t size = fs::file_size(file, ec);
    if (!ec && size > kMaxFileBytes) FailTooBig(name, std::to_string(size));
    std::string text;
    std::vector<char> chunk(1 << 16);
    while (in.read(chunk.data(), static_cast<std::streamsize>(chunk.size())) || in.gcount() > 0) {
        text.append(chunk.data(), static_cast<std::size_t>(in.gcount()));
        if (text.size() > kMaxFileBytes) FailTooBig(name, "over " + std::to_string(kMaxFileBytes));
    }
    return Parse(text, path);
}

nlohmann::json SceneFile::Parse(const std::string& text, const std::string& path) {
    if (auto where = JsonNesting::TooDeep(text))
        throw DataError(Excerpt(path, 200) + ": " + JsonNesting::Problem(*where));
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {  // parse errors, and numbers too large for a double
        // The library's message after its "[json.exception.parse_error.101] " tag.
        std::string_view what = e.what();
        if (auto tag = what.find("] "); what.starts_with("[json.exception.") && tag != std::string_view::npos)
            what.remove_prefix(tag + 2);
        throw DataError(Excerpt(path, 200) + ": not valid JSON (" + Excerpt(what, 160) + ")");
    }
}

namespace {

// Objects and components one template may hold, those of the templates inside it included: every
// Instantiate copies a template whole, and the enemy pool makes 500 copies of each of its templates.
// The game's own templates hold one object and at most four components; 256 objects, or 256
// components, copied 500 times take about 55 MB.
constexpr int kTemplateObjects = 256;
constexpr int kTemplateComponents = 256;

// What the builders of one scene or template share: the objects made so far (undone if the build
// fails), the template's counts, and the template files read (a template inside a template is built
// in place from its file, so a chain of templates costs what its objects cost).
struct BuildSession {
    bool isTemplate = false;
    std::string file;  // the scene or template being built
    int objects = 0;
    int components = 0;
    std::vector<SceneObject*> created;
    std::map<std::string, nlohmann::json> files;
};

class Builder {
public:
    Builder(const std::string& file, Scene& scene, BuildSession& session)
        : scene_(scene), session_(session), chain_(TemplateChain::Current()) {
        ctx_.file = file;
    }

    SceneObject* BuildObject(const Json& j, Transform* parent) {
        ctx_.objectId.clear();
        ctx_.field.clear();
        if (!j.is_object()) ctx_.Fail("an object entry must be a JSON object");
        std::string id = j.contains("id") ? j["id"].dump() : std::string();
        ctx_.objectId = id.empty() ? "(no id)" : Excerpt(id);
        static const char* known[] = {"id",       "name",       "tag",      "active",  "position", "rotation",
                                      "scale",    "components", "children", "template", "comment"};
        for (auto& [key, v] : j.items()) {
            bool ok = false;
            for (const char* k : known) ok = ok || key == k;
            if (!ok) {
                ctx_.field = Excerpt(key);
                ctx_.Fail("unknown object key");
            }
        }
        SceneObject* o = nullptr;
        if (j.contains("template")) {
            ctx_.field = "template";
            if (!j["template"].is_string()) ctx_.Fail("expected a template path");
            std::string path = j["template"].get<std::string>();
            o = session_.isTemplate ? BuildInPlace(path, parent) : Instance(path, parent);
        } else {
            auto fresh = std::make_unique<SceneObject>("GameObject");
            o = &scene_.Adopt(std::move(fresh));
            session_.created.push_back(o);
            ++session_.objects;
            if (parent) AttachSilently(*o, *parent);
        }
        if (!id.empty()) {
            if (ids_.count(id)) {
                ctx_.field = "id";
                ctx_.Fail("duplicate object id");
            }
            ids_[id] = o;
        }
        ReadString(j, "name", o->name);
        ReadString(j, "tag", o->tag);
        if (j.contains("active")) {
            ctx_.field = "active";
            bool a = true;
            FieldCodec<bool>::Load(a, j["active"], ctx_);
            o->SetActiveSilently(a);
        }
        Transform& t = o->transform();
        if (j.contains("position")) {
            ctx_.field = "position";
            Vec3 p;
            FieldCodec<Vec3>::Load(p, j["position"], ctx_);
            t.SetLocalPosition(p);
        }
        if (j.contains("rotation")) {
            ctx_.field = "rotation";
            float r = 0;
            FieldCodec<float>::Load(r, j["rotation"], ctx_);
            t.SetLocalRotation(r);
        }
        if (j.contains("scale")) {
            ctx_.field = "scale";
            if (j["scale"].is_number()) {
                float s = JsonFloat(j["scale"], ctx_);
                t.SetLocalScale({s, s, 1});
            } else {
                Vec3 s;
                FieldCodec<Vec3>::Load(s, j["scale"], ctx_);
                if (j["scale"].size() == 2) s.z = 1;
                t.SetLocalScale(s);
            }
        }
        if (j.contains("components")) {
            ctx_.field = "components";
            if (!j["components"].is_array()) ctx_.Fail("expected a list of components");
            for (auto& cj : j["components"]) {
                ctx_.field = "components";
                if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string())
                    ctx_.Fail("each component needs a \"type\"");
                if (session_.isTemplate && session_.components >= kTemplateComponents)
                    ctx_.Fail(OverBound(kTemplateComponents, "components"));
                std::string type = cj["type"].get<std::string>();
                const ComponentType* info = ComponentRegistry::Find(type);
                if (!info) ctx_.Fail("unknown component type '" + Excerpt(type) + "'");
                auto c = info->create();
                if (cj.contains("enabled")) {
                    ctx_.field = type + ".enabled";
                    bool e = true;
                    FieldCodec<bool>::Load(e, cj["enabled"], ctx_);
                    c->SetEnabled(e);
                }
                Component& added = o->AddComponent(std::move(c));  // not woken: the scene is not running
                ++session_.components;
                pending_.push_back({&added, &cj, info, ctx_.objectId, ctx_.file});
            }
        }
        if (j.contains("children")) {
            ctx_.field = "children";
            if (!j["children"].is_array()) ctx_.Fail("expected a list of objects");
            std::string self = ctx_.objectId;
            for (auto& cj : j["children"]) {
                if (session_.isTemplate && session_.objects >= kTemplateObjects) {
                    ctx_.objectId = self;
                    ctx_.field = "children";
                    ctx_.Fail(OverBound(kTemplateObjects, "objects"));
                }
                BuildObject(cj, &t);
            }
            ctx_.objectId = self;
        }
        return o;
    }

    // Called before the objects of each part, so that errors name the included file and not the
    // scene that includes it.
    void SetFile(const std::string& file) { ctx_.file = file; }

    // Loads the fields of every component built, once all objects exist (so references resolve), and
    // those of the templates built in place inside this file after them, each in its own file's ids.
    void LoadFields() {
        ctx_.findObject = [this](const Json& id) -> SceneObject* {
            auto it = ids_.find(id.dump());
            return it == ids_.end() ? nullptr : it->second;
        };
        for (auto& p : pending_) {
            ctx_.objectId = p.objectId;
            ctx_.file = p.file;
            for (auto& [key, value] : p.json->items()) {
                if (key == "type" || key == "enabled" || key == "comment") continue;
                ctx_.field = p.info->name + "." + Excerpt(key);
                const FieldInfo* f = FindField(*p.info->fields, key);
                if (!f) ctx_.Fail("unknown field");
                f->load(p.component, value, ctx_);
            }
            for (const FieldInfo& f : *p.info->fields)
                if (f.absent && !p.json->contains(f.name)) {
                    ctx_.field = p.info->name + "." + f.name;
                    f.absent(ctx_);
                }
        }
        for (auto& inner : inPlace_) {
            TemplateChain::Guard resume(inner.builder->chain_);
            try {
                inner.builder->LoadFields();
            } catch (const DataError& e) {
                ctx_.file = inner.file;
                ctx_.objectId = inner.objectId;
                ctx_.field = "template";
                ctx_.TemplateBroken("template is broken: ", e);
            }
        }
    }

    void Abandon() {
        for (auto it = session_.created.rbegin(); it != session_.created.rend(); ++it) {
            SceneObject* o = *it;
            if (o->scene() == &scene_) {
                if (Transform* p = o->transform().Parent()) {
                    auto& sib = const_cast<std::vector<Transform*>&>(p->Children());
                    sib.erase(std::remove(sib.begin(), sib.end(), &o->transform()), sib.end());
                }
                scene_.Release(*o);
            }
        }
    }

private:
    struct Pending {
        Component* component;
        const Json* json;
        const ComponentType* info;
        std::string objectId;
        std::string file;
    };
    // A template built in place, and the object entry of this file that asked for it.
    struct InPlace {
        std::unique_ptr<Builder> builder;
        std::string file;
        std::string objectId;
    };

    // A template instance in a scene: a copy of the template's root, built once.
    SceneObject* Instance(const std::string& path, Transform* parent) {
        SceneObject* proto = nullptr;
        try {
            proto = Assets::Template(path);
        } catch (const DataError& e) {
            ctx_.TemplateBroken("template is broken: ", e);
        }
        SceneObject* o = World::Get().CloneTree(*proto, parent, scene_);
        Track(*o);
        return o;
    }

    // A template inside a template: its objects are built here from its file, with their own ids;
    // their fields load with this file's. Copying a prebuilt template instead would keep a whole
    // copy of every template further down a chain, a cost that grows with the square of its depth.
    SceneObject* BuildInPlace(const std::string& path, Transform* parent) {
        try {
            TemplateChain::Guard open(path);
            auto file = session_.files.find(path);
            if (file == session_.files.end()) file = session_.files.emplace(path, SceneFile::ReadFile(path)).first;
            auto inner = std::make_unique<Builder>(path, scene_, session_);
            SceneObject* root = inner->BuildObject(file->second, parent);
            inPlace_.push_back({std::move(inner), ctx_.file, ctx_.objectId});
            return root;
        } catch (const DataError& e) {
            ctx_.TemplateBroken("template is broken: ", e);
        }
    }

    std::string OverBound(int bound, const char* what) const {
        return "template '" + Excerpt(session_.file, 200) + "' holds more than " + std::to_string(bound) + " " + what +
               " (the most a template may hold, counting those of the templates inside it)";
    }
    void Track(SceneObject& o) {
        session_.created.push_back(&o);
        for (Transform* c : o.transform().Children()) Track(c->gameObject());
    }
    void AttachSilently(SceneObject& o, Transform& parent) {
        // The scene is not running, so re-parenting wakes nothing.
        o.transform().SetParent(&parent, false);
    }
    void ReadString(const Json& j, const char* key, std::string& out) {
        if (!j.contains(key)) return;
        ctx_.field = key;
        FieldCodec<std::string>::Load(out, j[key], ctx_);
    }
    Scene& scene_;
    BuildSession& session_;
    TemplateChain::Position chain_;  // the templates open where this file is built
    LoadContext ctx_;
    std::map<std::string, SceneObject*> ids_;
    std::vector<Pending> pending_;
    std::vector<InPlace> inPlace_;
};

}  // namespace

namespace {
// A scene may pull in further object lists: {"include": ["scenes/parts/ui.json"]}; all parts share one
// id space, so objects in one part can refer to objects in another. `chain` is the files from the
// scene down to this one.
void CollectParts(const nlohmann::json& data, std::vector<std::string>& chain,
                  std::vector<std::pair<nlohmann::json, std::string>>& parts) {
    const std::string file = Excerpt(chain.back(), 200);
    if (chain.size() > 9) throw DataError(file + ": includes nest too deeply");
    if (!data.is_object()) throw DataError(file + ": a scene must be a JSON object");
    for (auto& [key, v] : data.items())
        if (key != "name" && key != "objects" && key != "include" && key != "comment")
            throw DataError(file + ": unknown scene key '" + Excerpt(key) + "'");
    if (data.contains("objects")) {
        if (!data["objects"].is_array()) throw DataError(file + ": \"objects\" must be a list");
        parts.push_back({data["objects"], chain.back()});
    }
    if (data.contains("include")) {
        if (!data["include"].is_array()) throw DataError(file + ": \"include\" must be a list of files");
        for (auto& inc : data["include"]) {
            if (!inc.is_string()) throw DataError(file + ": \"include\" must be a list of files");
            std::string path = inc.get<std::string>();
            if (std::find(chain.begin(), chain.end(), path) != chain.end()) {
                std::string cycle;
                for (auto it = std::find(chain.begin(), chain.end(), path); it != chain.end(); ++it)
                    cycle += Excerpt(*it, 200) + " -> ";
                throw DataError(file + ": includes form a cycle: " + cycle + Excerpt(path, 200));
            }
            chain.push_back(path);
            CollectParts(SceneFile::ReadFile(path), chain, parts);
            chain.pop_back();
        }
    }
}
}  // namespace

std::vector<SceneObject*> SceneFile::Build(const nlohmann::json& data, const std::string& file, Scene& scene) {
    BuildSession session;
    Builder b(file, scene, session);
    std::vector<SceneObject*> roots;
    try {
        std::vector<std::pair<nlohmann::json, std::string>> parts;
        std::vector<std::string> chain{file};
        CollectParts(data, chain, parts);
        if (parts.empty()) throw DataError(Excerpt(file, 200) + ": a scene needs an \"objects\" list");
        for (auto& [objects, partFile] : parts) {
            b.SetFile(partFile);
            for (auto& oj : objects) roots.push_back(b.BuildObject(oj, nullptr));
        }
        b.LoadFields();
    } catch (...) {
        b.Abandon();
        throw;
    }
    return roots;
}

SceneObject* SceneFile::BuildTemplate(const nlohmann::json& data, const std::string& file, Scene& scene) {
    TemplateChain::Guard open(file);
    BuildSession session;
    session.isTemplate = true;
    session.file = file;
    Builder b(file, scene, session);
    try {
        SceneObject* root = b.BuildObject(data, nullptr);
        b.LoadFields();
        return root;
    } catch (...) {
        b.Abandon();
        throw;
    }
}

}  // namespace engine
