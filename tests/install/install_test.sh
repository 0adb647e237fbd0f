#!/usr/bin/env bash
# Installs the build into a scratch prefix as a user would, moves the prefix, and plays the
# installed quorvel-sim from another working directory: it must find its data beside itself, reach
# the menu and the game, and read nothing from the source or build trees.
#   install_test.sh CMAKE BUILD_DIR SOURCE_DIR
set -euo pipefail
cmake="$1"
build="$(cd "$2" && pwd)"
source="$(cd "$3" && pwd)"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

"$cmake" --install "$build" --prefix "$scratch/first" >"$scratch/install.log" || { cat "$scratch/install.log"; fail "install"; }
# An installed game goes on working when its prefix moves.
mv "$scratch/first" "$scratch/prefix"
p="$scratch/prefix"

for f in bin/quorvel-sim share/quorvel/assets/build.json share/quorvel/generated/sprites/Ball.png \
    share/quorvel/config/store.json share/applications/quorvel.desktop \
    share/icons/hicolor/128x128/apps/quorvel.png; do
  [ -f "$p/$f" ] || fail "$f not installed"
done
if grep -q '^quorvel:' < <("$cmake" --build "$build" --target help 2>/dev/null); then
  [ -x "$p/bin/quorvel" ] || fail "bin/quorvel not installed"
fi
[ ! -e "$p/share/quorvel/assets/recipes" ] || fail "the art recipes are installed; the game never reads them"
[ ! -e "$p/share/quorvel/generated/.assetgen-stamp" ] || fail "the build's stamp file is installed"
grep -q '^Exec=quorvel$' "$p/share/applications/quorvel.desktop" || fail "desktop entry does not start quorvel"

mkdir "$scratch/elsewhere"
cd "$scratch/elsewhere"
unset QUORVEL_DATA_DIR
status=0
"$p/bin/quorvel-sim" --bot --duration 20 --trace t.jsonl >sim.log 2>&1 || status=$?
[ "$status" -eq 0 ] || { cat sim.log; fail "installed quorvel-sim exited with status $status"; }
grep -q '"event":"scene".*"name":"MainInterface"' t.jsonl || { cat sim.log; fail "no MainInterface scene in the trace"; }
grep -q '"event":"scene".*"name":"SampleScene"' t.jsonl || { cat sim.log; fail "no SampleScene scene in the trace"; }
! grep -q '"level":"error"' t.jsonl || { grep '"level":"error"' t.jsonl; fail "error lines in the log"; }
for tree in "$build" "$source"; do
  ! grep -qF "$tree/" t.jsonl sim.log || fail "the installed game names $tree"
done

# The installed data is what the game reads: without its build.json it has no first scene.
mv "$p/share/quorvel/assets/build.json" "$scratch/build.json"
status=0
"$p/bin/quorvel-sim" --duration 1 >nobuild.log 2>&1 || status=$?
[ "$status" -eq 2 ] || { cat nobuild.log; fail "without the installed build.json the exit status is $status, not 2"; }
mv "$scratch/build.json" "$p/share/quorvel/assets/build.json"

# QUORVEL_DATA_DIR overrides the folder beside the executable: an empty one has no scenes.
mkdir "$scratch/empty"
status=0
QUORVEL_DATA_DIR="$scratch/empty" "$p/bin/quorvel-sim" --duration 1 >empty.log 2>&1 || status=$?
[ "$status" -eq 2 ] || { cat empty.log; fail "with an empty QUORVEL_DATA_DIR the exit status is $status, not 2"; }
echo "installed game ran from $PWD"
