#!/bin/sh
# Draws each level as Tiled shows it into docs/levels/<Level>.png, at half size,
# from the maps the build converts (build/assets/tiled/maps). Run after a build:
#   scripts/level-pictures.sh [BUILD_DIR]
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$root/build"}
maps="$build/assets/tiled/maps"
[ -d "$maps" ] || { echo "level-pictures: $maps not found: build first (cmake --build build)" >&2; exit 1; }
mkdir -p "$root/docs/levels"
for map in "$maps"/*.tmj; do
  name=$(basename "$map" .tmj)
  QT_QPA_PLATFORM=offscreen tmxrasterizer --scale 0.5 "$map" "$root/docs/levels/$name.png" 2>/dev/null
  echo "docs/levels/$name.png"
done
