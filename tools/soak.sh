#!/usr/bin/env bash
# Soak: the built-in bot plays the whole road once per seed, from the boot scene through a game over
# or a win, back to the menu, and through a second game back to the menu, in a sanitizer build.
#   tools/soak.sh [-n SEEDS] [-s FIRST] [-j PARALLEL] [-d BUILD_DIR]
#     -n  number of seeds (default 20), -s first seed (default 1), -j runs side by side
#     (default: half the cores), -d build folder (default build-asan, configured from the "asan"
#     preset when it does not exist yet)
# Each run passes when quorvel-sim exits with status 0, no sanitizer or leak report is written, both
# games end with a game over or a win and the menu comes back after each, the log holds no error line
# (other than the ones listed in ALLOWED_ERRORS below), and the heap in use at the menu after the
# second game is within 5 % of the heap in use at the menu after the first (in a build without
# sanitizers, the resident set too). Traces and outputs are kept in BUILD_DIR/soak/.
set -euo pipefail
cd "$(dirname "$0")/.."

seeds=20
first=1
parallel=$(( $(nproc) / 2 > 0 ? $(nproc) / 2 : 1 ))
dir=build-asan
while getopts "n:s:j:d:" opt; do
  case "$opt" in
    n) seeds="$OPTARG" ;;
    s) first="$OPTARG" ;;
    j) parallel="$OPTARG" ;;
    d) dir="$OPTARG" ;;
    *) sed -n '2,6p' "$0"; exit 2 ;;
  esac
done

# Error lines the game writes by design in a normal game (regular expressions on the whole text).
ALLOWED_ERRORS=()

# Longest run allowed, in unscaled game seconds: two whole games and the menus between them.
limit=2400
# Growth allowed from the menu after the first game to the menu after the second, in per cent.
growth=5

if [ ! -d "$dir" ] && [ "$dir" = build-asan ]; then cmake --preset asan >/dev/null; fi
cmake --build "$dir" -j "${QUORVEL_JOBS:-$(nproc)}" --target quorvel-sim >/dev/null
sim="$dir/app/quorvel-sim"
sanitized=0
if grep -q "^QUORVEL_SANITIZE:BOOL=ON" "$dir/CMakeCache.txt"; then sanitized=1; fi
out="$dir/soak"
mkdir -p "$out"
export ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:check_initialization_order=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$PWD/tools/lsan.supp}"  # one leak inside libsndfile

# One field of a trace line (our own flat JSON: numbers or strings without quotes inside).
field() { sed -n "s/.*\"$2\":\"\{0,1\}\([^\",}]*\).*/\1/p" <<<"$1"; }

check() {
  local seed="$1" trace="$out/seed-$1.jsonl" log="$out/seed-$1.out" status="$2"
  local problems=()
  [ "$status" -eq 0 ] || problems+=("exit status $status")
  if grep -qE "ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:|SUMMARY: (Address|Leak|Undefined)" "$log"; then
    problems+=("sanitizer report: $(grep -m1 -E "ERROR: |runtime error:" "$log")")
  fi
  # The road: menu, game, menu, game, menu.
  local road
  road="$(grep '"event":"scene"' "$trace" | sed 's/.*"name":"\([^"]*\)".*/\1/' | tr '\n' ' ')"
  if ! grep -qE "MainInterface SampleScene MainInterface SampleScene MainInterface" <<<"$road"; then
    problems+=("scenes were: $road")
  fi
  local ends
  ends="$(grep '"event":"bot"' "$trace" | grep -c '"action":"end"' || true)"
  [ "$ends" -ge 2 ] || problems+=("$ends game(s) reached a game over or a win")
  # Error lines other than the allowed ones.
  local line text allowed re
  while IFS= read -r line; do
    text="$(sed 's/.*"text":"\(.*\)","u":.*/\1/' <<<"$line")"
    allowed=0
    for re in "${ALLOWED_ERRORS[@]+"${ALLOWED_ERRORS[@]}"}"; do
      if grep -qE "$re" <<<"$text"; then allowed=1; fi
    done
    [ "$allowed" -eq 1 ] || problems+=("error line: $text")
  done < <(grep '"event":"log"' "$trace" | grep '"level":"error"' || true)
  # Memory at the menu after each game.
  local menus after1 after2 rss1 rss2
  menus="$(grep '"event":"memory"' "$trace" | grep '"when":"scene"' | grep '"scene":"MainInterface"' || true)"
  after1="$(sed -n 2p <<<"$menus")"
  after2="$(sed -n 3p <<<"$menus")"
  local memo="no memory figures"
  if [ -n "$after1" ] && [ -n "$after2" ]; then
    local h1 h2
    h1="$(field "$after1" heap_bytes)"; h2="$(field "$after2" heap_bytes)"
    rss1="$(field "$after1" rss_kb)"; rss2="$(field "$after2" rss_kb)"
    memo="heap at the menu $((h1 / 1024)) kB -> $((h2 / 1024)) kB, resident $rss1 kB -> $rss2 kB"
    if [ $((h2 * 100)) -gt $((h1 * (100 + growth))) ]; then
      problems+=("heap grew by more than $growth % from the first game to the second ($memo)")
    fi
    # Under AddressSanitizer the resident set also holds its quarantine of freed blocks.
    if [ "$sanitized" -eq 0 ] && [ $((rss2 * 100)) -gt $((rss1 * (100 + growth))) ]; then
      problems+=("resident memory grew by more than $growth % from the first game to the second ($memo)")
    fi
  else
    problems+=("$memo at the menu after each game")
  fi
  local games
  games="$(grep '"action":"end"' "$trace" | sed 's/.*"outcome":"\([a-z]*\)".*/\1/' | head -2 | paste -sd, -)"
  if [ ${#problems[@]} -eq 0 ]; then
    echo "seed $seed: ok, games $games; $memo"
    return 0
  fi
  echo "seed $seed: FAILED ($log, $trace)"
  printf '  %s\n' "${problems[@]}" | head -20
  return 1
}

run() {
  local seed="$1" status=0
  "$sim" --bot --games 2 --seed "$seed" --duration "$limit" --trace "$out/seed-$seed.jsonl" \
    > "$out/seed-$seed.out" 2>&1 || status=$?
  check "$seed" "$status"
}

[ "$parallel" -le "$seeds" ] || parallel="$seeds"
echo "soak: $seeds seed(s) from $first, $parallel side by side, $sim"
start=$SECONDS
running=0
failed=0
for ((s = first; s < first + seeds; s++)); do
  run "$s" > "$out/seed-$s.result" &
  running=$((running + 1))
  if [ "$running" -ge "$parallel" ]; then
    wait -n || failed=$((failed + 1))
    running=$((running - 1))
  fi
done
while [ "$running" -gt 0 ]; do
  wait -n || failed=$((failed + 1))
  running=$((running - 1))
done
for ((s = first; s < first + seeds; s++)); do cat "$out/seed-$s.result"; done
echo "soak: $((seeds - failed)) of $seeds seed(s) passed in $((SECONDS - start)) s"
[ "$failed" -eq 0 ]
