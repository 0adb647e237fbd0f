#!/usr/bin/env bash
# Builds in release mode (build-release/), runs every benchmark program in bench/ and prints one
# table of their figures, every row measured in this run; writes the table as JSON to
# bench/last.json (not committed) so that runs can be compared.
#   ./bench.sh
# Each program prints its own text and, for each figure, a line
#   BENCH {"name":...,"value":...,"unit":...,"target":...,"met":true|false|null}
# A program that fails or gives no figure shows as a failed row. QUORVEL_JOBS limits the build's
# parallel jobs (default: the number of cores).
set -euo pipefail
cd "$(dirname "$0")"
tools/bootstrap
jobs="${QUORVEL_JOBS:-$(nproc)}"
cmake --preset release >/dev/null
# Only the benchmark programs and the headless driver: the tests are not needed here.
targets=(quorvel-sim)
for src in bench/*.cpp; do targets+=("bench_$(basename "$src" .cpp)"); done
cmake --build build-release -j "$jobs" --target "${targets[@]}"
export ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy

rows=()
for t in "${targets[@]:1}"; do
  b="build-release/bench/$t"
  name="$(basename "$b")"
  echo "== $name"
  status=0
  out="$("$b" 2>&1)" || status=$?
  grep -v '^BENCH ' <<<"$out" || true
  found=0
  while IFS= read -r line; do
    rows+=("${line#BENCH }")
    found=1
  done < <(grep '^BENCH ' <<<"$out" || true)
  if [ "$status" -ne 0 ] || [ "$found" -eq 0 ]; then
    rows+=("{\"name\":\"$name: no figure (exit status $status)\",\"value\":null,\"unit\":\"\",\"target\":\"\",\"met\":false}")
  fi
done

# The table: name, value and unit, target, met.
echo
printf '%s\n' "${rows[@]}" | awk '
  function field(line, key,   re, s) {
    re = "\"" key "\":(\"[^\"]*\"|[^,}]*)"
    if (!match(line, re)) return ""
    s = substr(line, RSTART + length(key) + 3, RLENGTH - length(key) - 3)
    gsub(/^"|"$/, "", s)
    return s
  }
  {
    n++; name[n] = field($0, "name"); value[n] = field($0, "value"); unit[n] = field($0, "unit")
    target[n] = field($0, "target"); met[n] = field($0, "met")
    if (length(name[n]) > w) w = length(name[n])
  }
  END {
    fmt = "%-" w "s  %12s %-3s  %-8s  %s\n"
    printf fmt, "figure", "value", "", "target", "met"
    line = ""; for (i = 0; i < w + 40; i++) line = line "-"; print line
    for (i = 1; i <= n; i++) {
      v = value[i] == "null" ? "-" : sprintf("%.3f", value[i])
      m = met[i] == "true" ? "yes" : met[i] == "false" ? "NO" : "-"
      printf fmt, name[i], v, unit[i], target[i] == "" ? "-" : target[i], m
    }
  }'

commit="$(git rev-parse --short HEAD 2>/dev/null || echo unknown)"
{
  printf '{"date":"%s","commit":"%s","host":"%s","cores":%s,"rows":[\n' \
    "$(date -u +%Y-%m-%dT%H:%M:%SZ)" "$commit" "$(hostname)" "$(nproc)"
  for i in "${!rows[@]}"; do
    [ "$i" -gt 0 ] && printf ',\n'
    printf '  %s' "${rows[$i]}"
  done
  printf '\n]}\n'
} > bench/last.json
echo
echo "written: bench/last.json"
