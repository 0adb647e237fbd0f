// Input action asset parser: any bytes must give an asset or a clean error, never a crash.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/InputActionAsset.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = (engine::Log::SetEcho(false), true);
    (void)quiet;
    static engine::Engine engine;
    std::string text(reinterpret_cast<const char*>(data), size);
    try {
        auto asset = engine::InputActionAsset::FromJson(text, "fuzz.inputactions.json");
        if (asset) asset->Enable();
    } catch (const std::exception&) {
    }
    return 0;
}
