#pragma once
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace engine {

class Scene;
class SceneObject;

/// Scene and template files.
///
/// A scene: {"name": "SampleScene", "objects": [OBJECT...], "include": ["scenes/parts/x.json"...]}; an
/// included file is {"objects": [...]} (and may include further files); ids are shared by all parts.
/// A template file is one OBJECT.
/// OBJECT: {"id": 1, "name": "Ball", "tag": "Player", "active": true, "position": [x, y, z],
///          "rotation": degrees, "scale": [x, y] | s, "components": [{"type": "Name", "enabled": true,
///          field: value...}], "children": [OBJECT...]}
///     or a template instance: {"id": 2, "template": "templates/Enemy.json", "name"?, pose?, "active"?}.
/// Field values: numbers, strings, bools, [x, y], colours, lists, records, and references
/// {"ref": id} / {"ref": id, "component": "Type"} / {"template": path} / {"asset": path}.
class SceneFile {
public:
    /// Reads and parses a JSON file from the asset folders; DataError naming the file when it fails.
    static nlohmann::json ReadFile(const std::string& path);
    /// Parses a file's text (`path` names it in errors); nesting beyond JsonNesting::kLimit is refused
    /// before parsing, naming the line and column.
    static nlohmann::json Parse(const std::string& text, const std::string& path);
    /// Builds the objects of a scene (not woken); DataError naming file, object and field.
    static std::vector<SceneObject*> Build(const nlohmann::json& data, const std::string& file, Scene& scene);
    /// Builds a template's object tree into `scene` (not woken). Templates inside it are built in place
    /// from their files. DataError for a template that holds itself (TemplateChain), and for one
    /// holding more than 256 objects or 256 components, those of the templates inside it included.
    static SceneObject* BuildTemplate(const nlohmann::json& data, const std::string& file, Scene& scene);
};

}  // namespace engine
