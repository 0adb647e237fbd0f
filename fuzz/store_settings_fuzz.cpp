// Store settings reader: any bytes must give settings or a clean DataError, never a crash and never
// another exception (which aborts and counts as a crash).
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/FuzzReaders.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        fuzzing::ReadStoreSettings(std::string(reinterpret_cast<const char*>(data), size));
    } catch (const engine::DataError&) {
    }
    return 0;
}
