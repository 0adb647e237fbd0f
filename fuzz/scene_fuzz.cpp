// Scene and template loader: any bytes must give a scene or a clean DataError, never a crash and
// never another exception (which aborts and counts as a crash).
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/runtime/Engine.h"
#include "engine/core/Log.h"
#include "fuzz/FuzzReaders.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = (engine::Log::SetEcho(false), true);
    (void)quiet;
    static engine::Engine engine;
    try {
        fuzzing::ReadScene(std::string(reinterpret_cast<const char*>(data), size));
    } catch (const engine::DataError&) {
    }
    return 0;
}
