#!/usr/bin/env bash
# Installs the build into a scratch root (as a package would be unpacked),
# starts it from its menu entry's command to the main menu, then takes a
# layout away from the installed copy: that start must fail, which shows the
# copy reads its own data folder and not the trees it was built from.
#   install_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build="$1"
src="$2"
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
DESTDIR="$root" cmake --install "$build" >/dev/null
"$src/scripts/check-installed" "$root"

layout=$(find "$root" -path '*/share/games/wordwheel/res/MenuScene/MenuScene.json')
[ -n "$layout" ] || { echo "install_test: the menu layout was not installed" >&2; exit 1; }
rm "$layout"
if "$src/scripts/check-installed" "$root" >/dev/null 2>&1; then
  echo "install_test: the installed game started without its own menu layout" >&2
  exit 1
fi
echo "install_test: the installed copy stands alone"
