// Store settings reader: any bytes must give settings or a clean DataError, never a crash.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/data/DataError.h"
#include "engine/store/StoreSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    try {
        engine::StoreSettings::Parse(text, "fuzz-store.json");
    } catch (const engine::DataError&) {
    }
    return 0;
}
