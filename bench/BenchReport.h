#pragma once
// One machine-readable line per benchmark figure, beside the program's own text, for ./bench.sh:
//   BENCH {"name":"...","value":12.3,"unit":"ms","target":"< 100","met":true}
// A figure without a target gives "target":"" and "met":null.
#include <cmath>
#include <cstdio>

namespace bench {

inline void Report(const char* name, double value, const char* unit, const char* target, bool met) {
    std::printf("BENCH {\"name\":\"%s\",\"value\":%.6g,\"unit\":\"%s\",\"target\":\"%s\",\"met\":%s}\n", name,
                std::isfinite(value) ? value : -1.0, unit, target, met ? "true" : "false");
    std::fflush(stdout);
}

inline void Report(const char* name, double value, const char* unit) {
    std::printf("BENCH {\"name\":\"%s\",\"value\":%.6g,\"unit\":\"%s\",\"target\":\"\",\"met\":null}\n", name,
                std::isfinite(value) ? value : -1.0, unit);
    std::fflush(stdout);
}

}  // namespace bench
