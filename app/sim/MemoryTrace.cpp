// Memory figures in the trace: one "memory" line at the first frame boundary after each scene
// activation and one when the engine shuts down, so that runs can compare the memory held
// after one game with the memory held after the next.
//   {"event":"memory","when":"scene","scene":"MainInterface","rss_kb":41234,"peak_rss_kb":52000,"heap_bytes":9876543}
// heap_bytes counts the bytes the program holds from the allocator (live allocations only; under
// AddressSanitizer, its allocator's count, which leaves out the quarantine of freed blocks).
#include <malloc.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/runtime/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/Trace.h"

#if defined(__SANITIZE_ADDRESS__)
#define QUORVEL_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUORVEL_ASAN 1
#endif
#endif

#ifdef QUORVEL_ASAN
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

// One field of /proc/self/status in kB ("VmRSS", "VmHWM"); 0 when unreadable.
long StatusKb(const char* key) {
    FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return 0;
    char line[256];
    long value = 0;
    const size_t n = std::strlen(key);
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, key, n) == 0 && line[n] == ':') {
            value = std::strtol(line + n + 1, nullptr, 10);
            break;
        }
    std::fclose(f);
    return value;
}

size_t HeapBytes() {
#ifdef QUORVEL_ASAN
    return __sanitizer_get_current_allocated_bytes();
#else
    struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
#endif
}

void Emit(const char* when, const std::string& scene) {
    engine::Trace::Event("memory", {{"when", when},
                                    {"scene", scene},
                                    {"rss_kb", StatusKb("VmRSS")},
                                    {"peak_rss_kb", StatusKb("VmHWM")},
                                    {"heap_bytes", HeapBytes()}});
}

}  // namespace

/// Writes the memory lines; runs after every other system.
class MemoryTrace : public engine::EngineSystem {
public:
    explicit MemoryTrace(engine::Engine& engine) : engine_(engine) {}
    ~MemoryTrace() override { Emit("end", lastName_); }

    void BeginFrame() override { Check(); }
    void EndFrame() override { Check(); }

private:
    void Check() {
        engine::Scene* active = engine_.ActiveScene();
        if (!active) return;
        // A new load is a new Scene; the name check catches one allocated where the last one was.
        if (active == last_ && active->name == lastName_) return;
        last_ = active;
        lastName_ = active->name;
        Emit("scene", lastName_);
    }

    engine::Engine& engine_;
    engine::Scene* last_ = nullptr;
    std::string lastName_;
};

QUORVEL_SYSTEM(MemoryTrace, 1000);
