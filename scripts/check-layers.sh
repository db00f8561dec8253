#!/usr/bin/env bash
# Checks that the layers keep to themselves:
# - only the gtk backend (and its desktop tests) include or are compiled with GTK/WebKit;
# - of the backend, only its WebKit browser (ui/platform/gtk/webkit_*) sees WebKit;
# - ui/core uses nothing of the platform but resources, text encodings and base types;
# - ui/render uses no window, paint-manager or control code.
#   scripts/check-layers.sh <build folder with compile_commands.json>
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:?usage: check-layers.sh <build folder>}
status=0

fail() {
  echo "check-layers: $*" >&2
  status=1
}

toolkit_allowed='^(ui/platform/gtk/|tests/platform/gtk/)'

# Sources that include toolkit headers.
while IFS= read -r file; do
  [[ $file =~ $toolkit_allowed ]] || fail "$file includes GTK/GDK/WebKit headers"
done < <(git ls-files -- '*.cpp' '*.h' | xargs grep -lE '#include <(gtk|gdk|webkit|webkit2|glib|gio)/' || true)

# Sources that include WebKit headers or are compiled with WebKit's include folders.
webkit_allowed='^ui/platform/gtk/webkit_'
while IFS= read -r file; do
  [[ $file =~ $webkit_allowed ]] || fail "$file includes WebKit headers"
done < <(git ls-files -- '*.cpp' '*.h' | xargs grep -lE '#include <(webkit|webkit2|JavaScriptCore|jsc)/' || true)

# Sources compiled with the toolkit's include folders.
[[ -f $build/compile_commands.json ]] || { fail "$build/compile_commands.json is missing"; exit 1; }
root=$PWD
# Code the build generates (embedded resources) belongs to no layer.
generated=$(realpath -m "$build")/
while IFS= read -r file; do
  relative=${file#"$root"/}
  [[ $file == "$generated"* || $relative == /* || $relative =~ $toolkit_allowed ]] && continue
  fail "$relative is compiled with GTK include folders"
done < <(python3 - "$build/compile_commands.json" <<'PY'
import json, sys
for entry in json.load(open(sys.argv[1])):
    if "gtk-3.0" in entry["command"] or "webkit" in entry["command"]:
        print(entry["file"])
PY
)
while IFS= read -r file; do
  relative=${file#"$root"/}
  [[ $file == "$generated"* || $relative == /* || $relative =~ $webkit_allowed ]] && continue
  fail "$relative is compiled with WebKit include folders"
done < <(python3 - "$build/compile_commands.json" <<'PY'
import json, sys
for entry in json.load(open(sys.argv[1])):
    if "webkit" in entry["command"]:
        print(entry["file"])
PY
)

# What the core and the renderer may include from the other layers.
check_includes() {
  local folder=$1 allowed=$2
  while IFS= read -r line; do
    fail "$line"
  done < <(git ls-files -- "$folder" | xargs grep -nE '#include "ui/' | grep -vE "#include \"(${allowed})" || true)
}
check_includes ui/core 'ui/core/|ui/platform/(module_resources|text_encoding|win_types)\.h'
# Font objects are drawing objects like the canvas: the render engine's fonts own one.
check_includes ui/render 'ui/core/|ui/render/|ui/platform/(canvas|gdi_fonts|module_resources|text_encoding|win_types|win_constants)\.h'

exit $status
