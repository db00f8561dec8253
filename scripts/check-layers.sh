#!/usr/bin/env bash
# Checks that the layers keep to themselves:
# - only the gtk backend (and its desktop tests) include or are compiled with GTK/WebKit;
# - of the backend, only its WebKit browser (ui/platform/gtk/webkit_*) sees WebKit;
# - the base (nimbo_base: types, constants, rectangles, reference holders, text
#   encodings, module resources, Canvas) includes nothing but itself;
# - ui/core uses nothing but the base;
# - ui/render uses nothing but the core and the base: no window, paint-manager or
#   control code;
# - ui/platform includes nothing of ui/core, ui/render or app/, and its shared code
#   nothing of the gtk backend.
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

# What each layer may include of the framework and the program. `files` are git
# pathspecs; every quoted include that does not match `allowed` fails.
check_includes() {
  local allowed=$1
  shift
  while IFS= read -r line; do
    fail "$line"
  done < <(git ls-files -z -- "$@" | xargs -0 -r grep -nE '#include "(ui|app|tools)/' | grep -vE "#include \"(${allowed})" || true)
}
# Font objects are drawing objects like the canvas: the render engine's fonts own one.
base='ui/platform/(canvas|gdi_fonts|gobject_ptr|module_resources|rect|scoped_ref|text_encoding|win_constants|win_types)\.h'
check_includes "$base" $(echo ui/platform/{canvas,gdi_fonts,module_resources,text_encoding}.{h,cpp} \
  ui/platform/{gobject_ptr,rect,scoped_ref,win_constants,win_types}.h)
check_includes "ui/core/|$base" ui/core
check_includes "ui/core/|ui/render/|$base" ui/render
check_includes 'ui/platform/' ui/platform
check_includes 'ui/platform/(headless/|[^/]+\.h)' ui/platform ':!ui/platform/gtk'

exit $status
