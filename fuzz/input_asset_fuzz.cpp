// Input action asset parser: any bytes must give an asset or a clean InputError, never a crash and
// never another exception (which aborts and counts as a crash).
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/runtime/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/InputError.h"
#include "fuzz/FuzzReaders.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = (engine::Log::SetEcho(false), true);
    (void)quiet;
    static engine::Engine engine;
    try {
        fuzzing::ReadInputAsset(std::string(reinterpret_cast<const char*>(data), size));
    } catch (const engine::InputError&) {
    }
    return 0;
}
