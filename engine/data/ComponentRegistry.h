/*
 * Lets a component class be created and described by its name at run time. The macro at the end
 * runs Register during static initialisation, which fills a ComponentType with a factory and
 * pointers to the field and method tables of T.
 */
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/Component.h"
#include "engine/data/Fields.h"

namespace engine {

/// A component type known to scene files.
struct ComponentType {
    std::string name;
    // type_index has no default constructor, so void stands for an unset type.
    std::type_index type = std::type_index(typeid(void));
    std::function<std::unique_ptr<Component>()> create;
    // Not owned: Register points this and the methods at the static table from FieldsOf, which
    // lasts until the program ends.
    const std::vector<FieldInfo>* fields = nullptr;
    const std::vector<MethodInfo>* methods = nullptr;
};

class ComponentRegistry {
public:
    template <class T>
    static bool Register(const char* name) {
        ComponentType t;
        t.name = name;
        t.type = std::type_index(typeid(T));
        t.create = [] { return std::make_unique<T>(); };
        t.fields = &FieldsOf<T>().fields;
        t.methods = &FieldsOf<T>().methods;
        Add(std::move(t));
        return true;
    }
    static const ComponentType* Find(const std::string& name);
    static const ComponentType* Find(std::type_index type);
    static std::vector<std::string> Names();

private:
    static void Add(ComponentType t);
};

}  // namespace engine

/// Registers a component type under its class name for scene files, cloning and bindings.
#define QUORVEL_COMPONENT(T) \
    [[maybe_unused]] static const bool quorvelRegistered_##T = ::engine::ComponentRegistry::Register<T>(#T)
