// Scene and template loader: any bytes must give a scene or a clean DataError, never a crash.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/data/DataError.h"
#include "engine/data/SceneFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = (engine::Log::SetEcho(false), true);
    (void)quiet;
    static engine::Engine engine;
    std::string text(reinterpret_cast<const char*>(data), size);
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception&) {
        return 0;
    }
    engine::Scene scene;
    try {
        engine::SceneFile::Build(j, "fuzz.json", scene);
    } catch (const engine::DataError&) {
    }
    try {
        engine::SceneFile::BuildTemplate(j, "fuzz-template.json", scene);
    } catch (const engine::DataError&) {
    }
    return 0;
}
