#!/usr/bin/env bash
# Fails when a source file includes a header of a layer above its own.
#   tools/check_layers.sh [SOURCE_DIR]
#
# The layers, bottom to top; each may include its own folder, the folders listed after it, and libraries:
#
#   engine/core      objects, components, transforms, references, scenes, time, log: libraries only
#   engine/data      field tables, scene and template reading, the asset store        core
#   engine/task      routines and their scheduler                                       core
#   engine/runtime   the frame loop and scene loading, where core, data and task meet   core data task
#   engine/physics   Box2D world, bodies, colliders, contacts                           core data task runtime
#   engine/render    renderer, sprites, cameras                                         core data task runtime
#   engine/audio     clips, sources, the OpenAL device                                  core data task runtime
#   engine/ui        canvas, interface elements, event system                           core data task runtime render
#   engine/input     devices, actions, the SDL feed                                     ... and render ui
#   engine/store     login, compliance and advert services                              ... and render ui
#   game             the game's components                                              every engine layer
#   app              the two programs                                                   engine, game
#   bench, fuzz      benchmark and fuzz programs                                        engine, game, app
#
# data and task stand side by side and do not include each other. Tests and tools are not checked;
# a new folder under engine/ fails the check until it is given its place here.
# An include is a project header when its path starts with one of the folders above; quoted names
# without a folder are the including file's neighbours.
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"

engineBase="engine/core engine/data engine/task engine/runtime"
engineAll="$engineBase engine/physics engine/render engine/audio engine/ui engine/input engine/store"
declare -A allowed=(
  [engine/core]="engine/core"
  [engine/data]="engine/core engine/data"
  [engine/task]="engine/core engine/task"
  [engine/runtime]="$engineBase"
  [engine/physics]="$engineBase engine/physics"
  [engine/render]="$engineBase engine/render"
  [engine/audio]="$engineBase engine/audio"
  [engine/ui]="$engineBase engine/render engine/ui"
  [engine/input]="$engineBase engine/render engine/ui engine/input"
  [engine/store]="$engineBase engine/render engine/ui engine/store"
  [game]="$engineAll game"
  [app]="$engineAll game app"
  [bench]="$engineAll game app bench"
  [fuzz]="$engineAll game app fuzz"
)
# Folders an include may name at all; anything else (SDL2/, box2d/, nlohmann/, ...) is a library.
projectTop="engine game app bench fuzz tests tools"

# The layer of a header path, into $target: engine/<module> or the top folder.
layerOf() {
  local p=$1
  case "$p" in
    engine/*/*) p=${p#engine/}; target="engine/${p%%/*}" ;;
    *) target=${p%%/*} ;;
  esac
}

faults=0
checked=0
for dir in engine/*/; do
  dir=${dir%/}
  if [ -z "${allowed[$dir]+set}" ]; then
    echo "$dir: not in the layer order of tools/check_layers.sh"
    faults=$((faults + 1))
  fi
done
for layer in "${!allowed[@]}"; do
  [ -d "$layer" ] || continue
  checked=$((checked + $(find "$layer" -type f \( -name '*.h' -o -name '*.cpp' \) | wc -l)))
  while IFS= read -r hit; do
    file=${hit%%:*}
    rest=${hit#*:}
    lineNo=${rest%%:*}
    [[ ${rest#*:} =~ include[[:space:]]*[\"\<]([^\"\>]+)[\"\>] ]] || continue
    header=${BASH_REMATCH[1]}
    top=${header%%/*}
    [ "$top" = "$header" ] && continue
    [[ " $projectTop " == *" $top "* ]] || continue
    layerOf "$header"
    ok=0
    for a in ${allowed[$layer]}; do
      if [ "$a" = "$target" ]; then ok=1; break; fi
    done
    if [ "$ok" -eq 0 ]; then
      echo "$file:$lineNo: $layer includes $header ($target is not below $layer)"
      faults=$((faults + 1))
    fi
  done < <(grep -rnE --include='*.h' --include='*.cpp' '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<][^">]+/' "$layer" || true)
done

if [ "$faults" -gt 0 ]; then
  echo "layers: $faults fault(s), listed above"
  exit 1
fi
echo "layers: $checked files, every include points down"
