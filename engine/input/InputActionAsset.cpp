/*
 * Turns the JSON text of an input configuration into an asset of maps, actions, bindings and
 * control schemes, and answers lookups over the result. FromFile reads the text and FromJson
 * checks and parses it; ReadMap and ReadScheme then fill the asset through AddMap, AddAction,
 * AddBinding and AddControlScheme. One Reader travels through all of these steps, and its Fail
 * throws an InputError, so a broken configuration yields no asset at all. The registered loader
 * catches that error and hands out an empty placeholder instead. Changing the binding mask or the
 * device restriction makes every map resolve its enabled actions again.
 */
#include "engine/input/InputActionAsset.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "engine/core/Excerpt.h"
#include "engine/core/Log.h"
#include "engine/data/Assets.h"
#include "engine/data/JsonNesting.h"
#include "engine/input/InputDevice.h"
#include "engine/input/InputError.h"
#include "engine/input/InputSystem.h"

namespace engine {

namespace {
using Json = nlohmann::json;

// Reads the JSON form; every failure names the asset, the place and the problem.
class Reader {
public:
    explicit Reader(std::string source) : source_(std::move(source)) {}

    // Being noreturn lets callers such as ParseType end with a Fail and no return value. An empty
    // `where` leaves out the place, as for problems of the root object.
    [[noreturn]] void Fail(const std::string& where, const std::string& problem) const {
        throw InputError("Input asset '" + Excerpt(source_, 200) + "'" + (where.empty() ? "" : ": " + where) + ": " + problem);
    }

    // A missing key and an explicit null count as the same: "" when optional, an error when
    // required. A present but empty string passes even when required, so callers that need text
    // test for empty themselves.
    std::string String(const Json& object, const char* key, const std::string& where, bool required = false) const {
        auto it = object.find(key);
        if (it == object.end() || it->is_null()) {
            if (required) Fail(where, std::string("\"") + key + "\" is missing");
            return "";
        }
        if (!it->is_string()) Fail(where, std::string("\"") + key + "\" must be a string");
        return it->get<std::string>();
    }

    // Missing and null read as false; numbers and strings such as 1 or "true" are refused instead
    // of converted.
    bool Bool(const Json& object, const char* key, const std::string& where) const {
        auto it = object.find(key);
        if (it == object.end() || it->is_null()) return false;
        if (!it->is_boolean()) Fail(where, std::string("\"") + key + "\" must be true or false");
        return it->get<bool>();
    }

    const Json& Array(const Json& object, const char* key, const std::string& where) const {
        static const Json empty = Json::array();
        auto it = object.find(key);
        if (it == object.end() || it->is_null()) return empty;
        if (!it->is_array()) Fail(where, std::string("\"") + key + "\" must be a list");
        return *it;
    }

    void SetSource(const std::string& source) { source_ = Excerpt(source); }

private:
    std::string source_;
};

// An action without a "type" arrives here as "" and becomes a Value action. The comparison is
// exact, so "button" fails where "Button" passes.
InputActionType ParseType(const std::string& text, const Reader& r, const std::string& where) {
    if (text.empty() || text == "Value") return InputActionType::Value;
    if (text == "Button") return InputActionType::Button;
    if (text == "PassThrough") return InputActionType::PassThrough;
    r.Fail(where, "unknown action type \"" + Excerpt(text) + "\" (expected Value, Button or PassThrough)");
}

// Labels a binding for messages by position, name and path: index 3 with name "up" and an empty
// path gives "bindings[3] ('up' no path)".
std::string Describe(size_t index, const InputBinding& b) {
    std::string d = "bindings[" + std::to_string(index) + "] (";
    if (!b.name.empty()) d += "'" + Excerpt(b.name) + "' ";
    d += b.path.empty() ? std::string("no path") : Excerpt(b.path);
    return d + ")";
}

// A composite head's path: its kind, with optional parameters, e.g. "2DVector(mode=2)".
void ParseComposite(const std::string& path, InputActionMap::BindingData& data, const Reader& r,
                    const std::string& where) {
    std::string kind = path;
    std::string params;
    size_t open = path.find('(');
    if (open != std::string::npos) {
        if (path.back() != ')') r.Fail(where, "composite parameters must end with ')'");
        kind = path.substr(0, open);
        // Drops both parentheses. For "2DVector(mode=2)", `open` is 8 and the size 16, so 6
        // characters from position 9 remain: "mode=2".
        params = path.substr(open + 1, path.size() - open - 2);
    }
    if (SameName(kind, "2DVector") || SameName(kind, "Dpad"))
        data.composite = InputActionMap::CompositeKind::Vector2D;
    else if (SameName(kind, "1DAxis"))
        data.composite = InputActionMap::CompositeKind::Axis1D;
    else
        r.Fail(where, "unknown composite kind \"" + Excerpt(kind) + "\" (expected 2DVector, Dpad or 1DAxis)");
    std::stringstream list(params);
    std::string item;
    // Empty parameters give no rounds and leave `data.mode` at its default. Empty items are
    // skipped, and a repeated parameter overwrites the earlier one: "mode=1,,mode=2" ends with 2.
    while (std::getline(list, item, ',')) {
        if (item.empty()) continue;
        size_t eq = item.find('=');
        std::string key = item.substr(0, eq);
        // An item without "=" becomes a key with an empty value, which the test below refuses, so
        // a bare "mode" is an error.
        std::string value = eq == std::string::npos ? "" : item.substr(eq + 1);
        // Only the two-dimensional kinds take a parameter; "1DAxis(mode=1)" fails. The value must
        // be a single digit from 0 to 2, which is what lets the next line convert one character.
        if (SameName(key, "mode") && data.composite == InputActionMap::CompositeKind::Vector2D &&
            (value == "0" || value == "1" || value == "2")) {
            data.mode = value[0] - '0';
        } else {
            r.Fail(where, "unknown composite parameter \"" + Excerpt(item) + "\"");
        }
    }
}

// Part names are compared exactly, in lower case, unlike the composite kinds, which go through
// SameName.
bool PartNameFits(InputActionMap::CompositeKind kind, const std::string& name) {
    if (kind == InputActionMap::CompositeKind::Axis1D) return name == "negative" || name == "positive";
    return name == "up" || name == "down" || name == "left" || name == "right";
}

// Reads actions before bindings, because each binding is tied to its action by looking it up in
// the map. The map joins the asset before its content is read; if a later step fails, the
// exception destroys the whole unfinished asset.
void ReadMap(const Json& m, size_t mapIndex, InputActionAsset& asset, Reader& r) {
    std::string where = "maps[" + std::to_string(mapIndex) + "]";
    if (!m.is_object()) r.Fail(where, "a map must be an object");
    std::string name = r.String(m, "name", where, true);
    if (name.empty()) r.Fail(where, "a map needs a name");
    where = "map '" + Excerpt(name) + "'";
    // The lookup tries ids after names, so a name equal to the id of an earlier map is refused as
    // well.
    if (asset.FindActionMap(name)) r.Fail(where, "a second map has this name");
    InputActionMap& map = asset.AddMap(name);
    map.id = r.String(m, "id", where);

    const Json& actions = r.Array(m, "actions", where);
    for (size_t i = 0; i < actions.size(); ++i) {
        const Json& a = actions[i];
        std::string aw = where + ", actions[" + std::to_string(i) + "]";
        if (!a.is_object()) r.Fail(aw, "an action must be an object");
        std::string an = r.String(a, "name", aw, true);
        if (an.empty()) r.Fail(aw, "an action needs a name");
        // From here on messages name the action instead of its position, which is easier to find
        // in a long list.
        aw = where + ", action '" + Excerpt(an) + "'";
        if (map.FindAction(an)) r.Fail(aw, "a second action has this name");
        InputAction& action = map.AddAction(an, ParseType(r.String(a, "type", aw), r, aw));
        action.id = r.String(a, "id", aw);
        action.expectedControlType = r.String(a, "expectedControlType", aw);
        action.processors = r.String(a, "processors", aw);
        action.interactions = r.String(a, "interactions", aw);
        action.initialStateCheck = r.Bool(a, "initialStateCheck", aw);
        // Such an action still loads and keeps both strings; only a warning tells that they have
        // no effect.
        if (!action.processors.empty() || !action.interactions.empty())
            Log::Warning("{0}: processors and interactions are not supported; \"{1}\" is read as plain",
                         aw, Excerpt(action.processors + action.interactions));
    }

    const Json& bindings = r.Array(m, "bindings", where);
    // Parts follow their composite directly. With a composite at 0, parts at 1 and 2 and a plain
    // binding at 3, `head` is 0 for the parts and -1 after the plain one, so a part at 4 fails.
    int head = -1;  // index of the composite the following parts belong to
    for (size_t i = 0; i < bindings.size(); ++i) {
        const Json& j = bindings[i];
        std::string bw = where + ", bindings[" + std::to_string(i) + "]";
        if (!j.is_object()) r.Fail(bw, "a binding must be an object");
        InputBinding b;
        b.name = r.String(j, "name", bw);
        b.id = r.String(j, "id", bw);
        b.path = r.String(j, "path", bw);
        b.interactions = r.String(j, "interactions", bw);
        b.processors = r.String(j, "processors", bw);
        b.groups = r.String(j, "groups", bw);
        b.action = r.String(j, "action", bw);
        b.isComposite = r.Bool(j, "isComposite", bw);
        b.isPartOfComposite = r.Bool(j, "isPartOfComposite", bw);
        bw = where + ", " + Describe(i, b);
        if (b.isComposite && b.isPartOfComposite) r.Fail(bw, "a binding cannot be both a composite and a part of one");

        InputActionMap::BindingData data;
        if (b.isPartOfComposite) {
            if (head < 0) r.Fail(bw, "a composite part without a composite before it");
            // `head` is a loop index, yet it also fits the map's lists: the map started empty and
            // each round appends exactly one binding or throws. Both references stay valid here
            // because nothing is appended until the end of the round.
            const InputBinding& h = map.bindings()[static_cast<size_t>(head)];
            const auto& hd = map.bindingData()[static_cast<size_t>(head)];
            // A part may leave out its action and takes over the composite's. Naming a different
            // one is an error, since all parts combine into one value for one action.
            if (b.action.empty()) b.action = h.action;
            if (!SameName(b.action, h.action))
                r.Fail(bw, "the part feeds action '" + Excerpt(b.action) + "' but its composite feeds '" +
                              Excerpt(h.action) + "'");
            if (!PartNameFits(hd.composite, b.name))
                r.Fail(bw, "\"" + Excerpt(b.name) + "\" is not a part of a " + Excerpt(h.path) + " composite");
            // Ties the part to its composite by position, so the order of the bindings must not
            // change after loading.
            data.head = head;
        } else {
            // Any binding that is not a part ends the current composite; a new composite sets
            // `head` again just below.
            head = -1;
        }
        // A composite's path holds its kind and not a control, so it never goes through
        // ControlPath. Plain bindings and parts are parsed now, so that a malformed path fails at
        // load with the binding named.
        if (b.isComposite) {
            ParseComposite(b.path, data, r, bw);
            head = static_cast<int>(i);
        } else {
            try {
                data.path = ControlPath::Parse(b.path);
            } catch (const std::invalid_argument& e) {
                r.Fail(bw, Excerpt(e.what(), 200));
            }
        }
        if (b.action.empty()) r.Fail(bw, "the binding names no action");
        data.action = map.FindAction(b.action);
        if (!data.action) r.Fail(bw, "names action '" + Excerpt(b.action) + "', which the map does not have");
        if (!b.processors.empty() || !b.interactions.empty())
            Log::Warning("{0}: processors and interactions are not supported; \"{1}\" is read as plain", bw,
                         Excerpt(b.processors + b.interactions));
        // Both halves go in with one call, which keeps the binding and its data at the same index.
        map.AddBinding(std::move(b), std::move(data));
    }
}

// Unlike a map, a scheme is built completely on the side and added only once every device
// requirement has been read.
void ReadScheme(const Json& s, size_t index, InputActionAsset& asset, Reader& r) {
    std::string where = "controlSchemes[" + std::to_string(index) + "]";
    if (!s.is_object()) r.Fail(where, "a control scheme must be an object");
    InputControlScheme scheme;
    scheme.name = r.String(s, "name", where, true);
    if (scheme.name.empty()) r.Fail(where, "a control scheme needs a name");
    where = "control scheme '" + Excerpt(scheme.name) + "'";
    if (asset.FindControlSchemeIndex(scheme.name) >= 0) r.Fail(where, "a second control scheme has this name");
    scheme.bindingGroup = r.String(s, "bindingGroup", where);
    // Without its own group the scheme selects bindings by its name, so a scheme "Touch" uses the
    // group "Touch".
    if (scheme.bindingGroup.empty()) scheme.bindingGroup = scheme.name;
    const Json& devices = r.Array(s, "devices", where);
    for (size_t i = 0; i < devices.size(); ++i) {
        const Json& d = devices[i];
        std::string dw = where + ", devices[" + std::to_string(i) + "]";
        if (!d.is_object()) r.Fail(dw, "a device requirement must be an object");
        InputControlScheme::DeviceRequirement req;
        req.devicePath = r.String(d, "devicePath", dw, true);
        try {
            // Parsed only to check the syntax; the result is dropped and the scheme keeps the
            // text.
            ControlPath::Parse(req.devicePath);
        } catch (const std::invalid_argument& e) {
            r.Fail(dw, Excerpt(e.what(), 200));
        }
        req.isOptional = r.Bool(d, "isOptional", dw);
        req.isOR = r.Bool(d, "isOR", dw);
        scheme.devices.push_back(std::move(req));
    }
    asset.AddControlScheme(std::move(scheme));
}

// Turns stored ids back into devices. The result follows the order of the system's list, not that
// of `ids`; ids that no listed device has drop out, and without a current system the list is
// empty.
std::vector<InputDevice*> Restrict(const std::vector<int>& ids) {
    std::vector<InputDevice*> out;
    if (InputSystem* system = InputSystem::Current())
        for (InputDevice* d : system->devices())
            if (std::find(ids.begin(), ids.end(), d->deviceId()) != ids.end()) out.push_back(d);
    return out;
}

// The initializer runs during static initialization and registers the loader as a side effect; the
// constant itself carries no information.
[[maybe_unused]] const bool registered = [] {
    Assets::RegisterLoader<InputActionAsset>([](const std::string& file, const std::string& path) -> std::unique_ptr<Asset> {
        std::unique_ptr<InputActionAsset> asset;
        if (file.empty()) {
            Log::Error("Input asset '{0}' not found", Excerpt(path, 200));
        } else {
            try {
                asset = InputActionAsset::FromFile(file);
            } catch (const InputError& e) {
                Log::Error(e.what());
            }
        }
        // A missing or broken file still gives a usable object without maps, marked as a
        // placeholder and named after the requested path, so lookups on it find nothing instead of
        // meeting a null pointer.
        if (!asset) {
            asset = std::make_unique<InputActionAsset>();
            asset->placeholder = true;
            asset->name = path;
        }
        asset->path = path;
        return asset;
    });
    return true;
}();
}  // namespace

InputActionAsset::InputActionAsset() = default;

// The maps hold a pointer to this asset. Members are destroyed in reverse order of declaration, so
// without the explicit clear the maps would go after the schemes, the mask and the device ids;
// this way those are still intact while the maps shut down.
InputActionAsset::~InputActionAsset() { maps_.clear(); }

std::unique_ptr<InputActionAsset> InputActionAsset::FromJson(const std::string& text, const std::string& source) {
    Reader r(source.empty() ? "(unnamed)" : source);
    Json root;
    // Comes before the parser, so text that nests too deeply is refused without being parsed.
    if (auto where = JsonNesting::TooDeep(text)) r.Fail("", JsonNesting::Problem(*where));
    try {
        root = Json::parse(text);
    } catch (const Json::exception& e) {  // parse errors, and numbers too large for a double
        r.Fail("", std::string("not valid JSON: ") + Excerpt(e.what(), 200));
    }
    if (!root.is_object()) r.Fail("", "the configuration must be a JSON object");
    auto asset = std::make_unique<InputActionAsset>();
    asset->name = r.String(root, "name", "");
    // Without a source, messages start out with "(unnamed)" and switch to the asset's own name as
    // soon as it is known. A given source stays in use.
    if (source.empty() && !asset->name.empty()) r.SetSource(asset->name);
    const Json& maps = r.Array(root, "maps", "");
    for (size_t i = 0; i < maps.size(); ++i) ReadMap(maps[i], i, *asset, r);
    const Json& schemes = r.Array(root, "controlSchemes", "");
    for (size_t i = 0; i < schemes.size(); ++i) ReadScheme(schemes[i], i, *asset, r);
    return asset;
}

// Passes the file name on as the source, so parse errors name the file just as a failed open does.
std::unique_ptr<InputActionAsset> InputActionAsset::FromFile(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw InputError("Input asset '" + Excerpt(file, 200) + "': the file cannot be read");
    std::stringstream text;
    text << in.rdbuf();
    return FromJson(text.str(), file);
}

std::vector<InputActionMap*> InputActionAsset::actionMaps() const {
    std::vector<InputActionMap*> out;
    for (auto& m : maps_) out.push_back(m.get());
    return out;
}

// Goes through all names before any id, so a map's name wins over another map's id. Braces around
// the searched id are removed for the second pass: "{ab}" looks for "ab".
InputActionMap* InputActionAsset::FindActionMap(const std::string& nameOrId, bool throwIfNotFound) const {
    for (auto& m : maps_)
        if (SameName(m->name(), nameOrId)) return m.get();
    std::string id = nameOrId;
    if (id.size() >= 2 && id.front() == '{' && id.back() == '}') id = id.substr(1, id.size() - 2);
    for (auto& m : maps_)
        if (!m->id.empty() && SameName(m->id, id)) return m.get();
    if (throwIfNotFound) throw InputError("Input asset '" + Excerpt(name, 200) + "' has no action map '" + Excerpt(nameOrId) + "'");
    return nullptr;
}

InputAction* InputActionAsset::FindAction(const std::string& nameOrId, bool throwIfNotFound) const {
    // Splits at the first slash, so any further slash belongs to the action part. The map part may
    // be a name or an id. When the map is unknown the action is not searched for in other maps.
    size_t slash = nameOrId.find('/');
    if (slash != std::string::npos) {
        InputActionMap* map = FindActionMap(nameOrId.substr(0, slash));
        if (InputAction* a = map ? map->FindAction(nameOrId.substr(slash + 1)) : nullptr) return a;
    } else {
        // Each map tries its names and then its ids before the next map has its turn, so an id in
        // an earlier map wins over a name in a later one.
        for (auto& m : maps_)
            if (InputAction* a = m->FindAction(nameOrId)) return a;
    }
    if (throwIfNotFound) throw InputError("Input asset '" + Excerpt(name, 200) + "' has no action '" + Excerpt(nameOrId) + "'");
    return nullptr;
}

int InputActionAsset::FindControlSchemeIndex(const std::string& schemeName) const {
    for (size_t i = 0; i < schemes_.size(); ++i)
        if (SameName(schemes_[i].name, schemeName)) return static_cast<int>(i);
    return -1;
}

// The pointer leads into the scheme list and becomes invalid when a scheme is added and the list
// has to grow.
const InputControlScheme* InputActionAsset::FindControlScheme(const std::string& schemeName) const {
    int i = FindControlSchemeIndex(schemeName);
    return i < 0 ? nullptr : &schemes_[static_cast<size_t>(i)];
}

std::vector<InputAction*> InputActionAsset::actions() const {
    std::vector<InputAction*> out;
    for (auto& m : maps_)
        for (InputAction* a : m->actions()) out.push_back(a);
    return out;
}

// Goes by the identity of the owning asset, so an action of the same name from another asset does
// not count. Null gives false.
bool InputActionAsset::Contains(const InputAction* action) const {
    return action && action->actionMap() && action->actionMap()->asset() == this;
}

std::vector<InputBinding> InputActionAsset::bindings() const {
    std::vector<InputBinding> out;
    for (auto& m : maps_) out.insert(out.end(), m->bindings().begin(), m->bindings().end());
    return out;
}

// The first map with a match decides. The index counts within the matched action's bindings, not
// within the map or the asset.
int InputActionAsset::FindBinding(const InputBinding& mask, InputAction** action) const {
    for (auto& m : maps_) {
        int i = m->FindBinding(mask, action);
        if (i >= 0) return i;
    }
    // With no maps at all no call above has written the output, so it is cleared here too.
    if (action) *action = nullptr;
    return -1;
}

// The mask must be stored before resolving, because the maps read it back from this asset in
// BindingAllowed. Disabled actions are left as they are.
void InputActionAsset::SetBindingMask(std::optional<InputBinding> mask) {
    bindingMask_ = std::move(mask);
    for (auto& m : maps_) m->ResolveEnabled();
}

// No value means no restriction, while an empty list means that no device may be used.
std::optional<std::vector<InputDevice*>> InputActionAsset::devices() const {
    if (!deviceIds_) return std::nullopt;
    return Restrict(*deviceIds_);
}

// Keeps ids instead of pointers, so no stored pointer can outlive its device. Null entries are
// skipped; a list of nothing but nulls therefore restricts to no devices, while nullopt lifts the
// restriction.
void InputActionAsset::SetDevices(std::optional<std::vector<InputDevice*>> devices) {
    if (!devices) {
        deviceIds_.reset();
    } else {
        deviceIds_.emplace();
        for (InputDevice* d : *devices)
            if (d) deviceIds_->push_back(d->deviceId());
    }
    for (auto& m : maps_) m->ResolveEnabled();
}

void InputActionAsset::Enable() {
    for (auto& m : maps_) m->Enable();
}

void InputActionAsset::Disable() {
    for (auto& m : maps_) m->Disable();
}

// True as soon as one action of one map is enabled, so it does not tell that the whole asset is.
bool InputActionAsset::enabled() const {
    return std::any_of(maps_.begin(), maps_.end(), [](const auto& m) { return m->enabled(); });
}

// The handlers are cleared before disabling, so nothing sent while the actions shut down can reach
// them. The maps themselves stay allocated until the destructor, and a call on an asset that is no
// longer alive returns at once.
void InputActionAsset::Dispose() {
    if (!IsAlive()) return;
    for (InputAction* a : actions()) {
        a->started.Clear();
        a->performed.Clear();
        a->canceled.Clear();
    }
    Disable();
    MarkDestroyed();
}

// Maps are held by pointer, so the returned reference stays valid when further maps are added.
InputActionMap& InputActionAsset::AddMap(std::string mapName) {
    maps_.push_back(std::make_unique<InputActionMap>(this, std::move(mapName)));
    return *maps_.back();
}

}  // namespace engine
