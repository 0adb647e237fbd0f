/*
 * Two tables held in one function-local static describe the component types: name to full record,
 * and C++ type to name. A lookup by type therefore takes two steps, through the name.
 */
#include "engine/data/ComponentRegistry.h"

#include <map>

namespace engine {

namespace {
struct Tables {
    std::map<std::string, ComponentType> byName;
    std::map<std::type_index, std::string> byType;
};
Tables& Get() {
    static Tables t;
    return t;
}
}  // namespace

void ComponentRegistry::Add(ComponentType t) {
    Component::NameType(t.type, t.name);
    Get().byType[t.type] = t.name;
    std::string name = t.name;
    // Adding a name again overwrites its record in place, so pointers handed out by Find then show
    // the new one.
    Get().byName[name] = std::move(t);
}

const ComponentType* ComponentRegistry::Find(const std::string& name) {
    auto it = Get().byName.find(name);
    return it == Get().byName.end() ? nullptr : &it->second;
}

const ComponentType* ComponentRegistry::Find(std::type_index type) {
    auto it = Get().byType.find(type);
    return it == Get().byType.end() ? nullptr : Find(it->second);
}

std::vector<std::string> ComponentRegistry::Names() {
    std::vector<std::string> out;
    for (auto& [name, t] : Get().byName) out.push_back(name);
    return out;
}

}  // namespace engine
