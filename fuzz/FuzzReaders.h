#pragma once
// The three readers of outside data, each fed one file's bytes the way the game reads them. Bad data
// must end in the reader's clean error (engine::DataError, of which engine::InputError is one); these
// functions let that error out and let anything else out too, so that the fuzz targets abort on any
// other exception and the regression test can tell the two apart.
#include <nlohmann/json.hpp>

#include <string>

#include "engine/core/Scene.h"
#include "engine/data/DataError.h"
#include "engine/data/SceneFile.h"
#include "engine/input/InputActionAsset.h"
#include "engine/store/StoreSettings.h"

namespace fuzzing {

/// Scene and template loader: the bytes as a scene file, then as a template file. Needs a live engine.
/// Throws the first DataError after trying both forms.
inline void ReadScene(const std::string& text) {
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        throw engine::DataError(std::string("fuzz.json: not valid JSON (") + e.what() + ")");
    }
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

/// Input action asset parser: parse, then switch every map on. Needs a live engine.
inline void ReadInputAsset(const std::string& text) {
    auto asset = engine::InputActionAsset::FromJson(text, "fuzz.inputactions.json");
    if (asset) {
        asset->Enable();
        asset->Disable();
    }
}

/// Store settings reader.
inline void ReadStoreSettings(const std::string& text) { engine::StoreSettings::Parse(text, "fuzz-store.json"); }

}  // namespace fuzzing
