#pragma once
// The three readers of outside data, each fed one file's bytes the way the game reads them. Bad data
// must end in the reader's clean error (engine::DataError, of which engine::InputError is one); these
// functions let that error out and let anything else out too, so that the fuzz targets abort on any
// other exception and the regression test can tell the two apart.
#include <nlohmann/json.hpp>

#include <memory>
#include <string>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/data/DataError.h"
#include "engine/data/SceneFile.h"
#include "engine/input/InputActionAsset.h"
#include "engine/store/StoreSettings.h"

namespace fuzzing {

/// Builds parsed data as a scene file, then as a template file. Throws the first DataError after
/// trying both forms.
inline void BuildScene(const nlohmann::json& j) {
    std::string firstError;
    {
        engine::Scene scene;
        try {
            engine::SceneFile::Build(j, "fuzz.json", scene);
        } catch (const engine::DataError& e) {
            firstError = e.what();
        }
    }
    {
        engine::Scene scene;
        try {
            engine::SceneFile::BuildTemplate(j, "fuzz-template.json", scene);
        } catch (const engine::DataError& e) {
            if (firstError.empty()) firstError = e.what();
        }
    }
    if (!firstError.empty()) throw engine::DataError(firstError);
}

/// Scene and template loader on bytes (the fuzz targets). Needs a live engine.
inline void ReadScene(const std::string& text) { BuildScene(engine::SceneFile::Parse(text, "fuzz.json")); }

/// Scene and template loader on a file, through the game's own file reading. Needs a live engine.
inline void ReadSceneFile(const std::string& path) { BuildScene(engine::SceneFile::ReadFile(path)); }

/// Input action asset parser: parse, then switch every map on and off. Needs a live engine.
inline void UseInputAsset(const std::unique_ptr<engine::InputActionAsset>& asset) {
    if (asset) {
        asset->Enable();
        asset->Disable();
    }
}
inline void ReadInputAsset(const std::string& text) {
    UseInputAsset(engine::InputActionAsset::FromJson(text, "fuzz.inputactions.json"));
}
inline void ReadInputAssetFile(const std::string& path) { UseInputAsset(engine::InputActionAsset::FromFile(path)); }

/// Store settings reader.
inline void ReadStoreSettings(const std::string& text) { engine::StoreSettings::Parse(text, "fuzz-store.json"); }
inline void ReadStoreSettingsFile(const std::string& path) { engine::StoreSettings::Load(path); }

}  // namespace fuzzing
