#!/usr/bin/env bash
# Runs check-layers.sh on small trees of its own: a tree whose includes all point down
# passes; each kind of fault it must catch fails it, naming the file.
set -euo pipefail
checker=$(realpath "$(dirname "$0")/../../scripts/check-layers.sh")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0

# make_tree <name> <path:include>...: a git tree holding one file per argument.
make_tree() {
  local tree=$scratch/$1
  shift
  mkdir -p "$tree/build"
  echo '[]' >"$tree/build/compile_commands.json"
  for entry in "$@"; do
    mkdir -p "$tree/$(dirname "${entry%%:*}")"
    echo "#include ${entry#*:}" >>"$tree/${entry%%:*}"
  done
  git -C "$tree" init -q
  git -C "$tree" add -A
  echo "$tree"
}

# expect <passes|fails> <what the output must hold> <tree>
expect() {
  local want=$1 message=$2 tree=$3 output status=0
  output=$(bash "$checker" "$tree/build" "$tree" 2>&1) || status=$?
  if [[ $want == passes && $status -ne 0 ]] || [[ $want == fails && $status -eq 0 ]] ||
    [[ $output != *"$message"* ]]; then
    echo "FAILED: $(basename "$tree") should have $want with '$message'; got ($status):"
    echo "$output"
    failures=$((failures + 1))
  fi
}

expect passes "" "$(make_tree downward \
  'ui/base/rect.h:"ui/base/win_types.h"' \
  'ui/engine/control.h:"ui/render/renderer.h"' \
  'ui/window/window.cpp:"ui/builder/skin_builder.h"' \
  'app/main.cpp:"ui/nimbo.h"')"
expect fails "ui/engine/paint_manager.cpp:1:" "$(make_tree engine_to_controls \
  'ui/engine/paint_manager.cpp:"ui/controls/container.h"')"
expect fails "ui/base/canvas.h:1:" "$(make_tree base_to_core \
  'ui/base/canvas.h:"ui/core/ui_string.h"')"
expect fails "ui/render/text.cpp:1:" "$(make_tree render_to_platform \
  'ui/render/text.cpp:"ui/platform/window_api.h"')"
expect fails "ui/core/xml.cpp:1:" "$(make_tree core_to_app 'ui/core/xml.cpp:"app/catalog.h"')"
expect fails "includes the gtk backend" "$(make_tree shared_to_gtk \
  'ui/platform/shell.cpp:"ui/platform/gtk/gtk_backend.h"')"
expect fails "includes GTK/GDK/WebKit headers" "$(make_tree toolkit_outside_backend \
  'ui/engine/window.cpp:<gtk/gtk.h>')"

((failures == 0)) && echo "check-layers: all cases behave"
exit $((failures > 0))
