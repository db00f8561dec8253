#!/usr/bin/env bash
# Checks that the layers keep to themselves:
# - every quoted include points down the folder order (the table below, also in
#   README's layout section):
#   base < core < platform, render < engine < controls < browser < builder < window < app;
# - the platform's shared code includes nothing of its gtk backend;
# - only the gtk backend (and its desktop tests) include or are compiled with GTK/WebKit;
# - of the backend, only its WebKit browser (ui/platform/gtk/webkit_*) sees WebKit.
#   scripts/check-layers.sh <build folder with compile_commands.json> [source tree]
# The source tree (a git work tree, the repository by default) lets a test run the check
# on a small tree of its own.
set -euo pipefail
build=$(realpath -m "${1:?usage: check-layers.sh <build folder> [source tree]}")
cd "${2:-$(dirname "$0")/..}"
status=0

fail() {
  echo "check-layers: $*" >&2
  status=1
}

# bench/bare_webkit_host.cpp is no part of Lumo: it is the bare toolkit program Lumo is
# measured against.
peer='|bench/bare_webkit_host\.cpp$'
toolkit_allowed="^(ui/platform/gtk/|tests/platform/gtk/$peer)"

# Sources that include toolkit headers.
while IFS= read -r file; do
  [[ $file =~ $toolkit_allowed ]] || fail "$file includes GTK/GDK/WebKit headers"
done < <(git ls-files -- '*.cpp' '*.h' | xargs -r grep -lE '#include <(gtk|gdk|webkit|webkit2|glib|gio)/' || true)

# Sources that include WebKit headers or are compiled with WebKit's include folders.
webkit_allowed="^(ui/platform/gtk/webkit_$peer)"
while IFS= read -r file; do
  [[ $file =~ $webkit_allowed ]] || fail "$file includes WebKit headers"
done < <(git ls-files -- '*.cpp' '*.h' | xargs -r grep -lE '#include <(webkit|webkit2|JavaScriptCore|jsc)/' || true)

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

# What each folder may include of the framework and the program besides itself, the way
# a DEPS file does: every quoted include of a file under `folder` must start with one of
# the folders listed (or the file's own folder).
layers=(
  "ui/base:"
  "ui/core:ui/base"
  "ui/platform:ui/base ui/core"
  "ui/render:ui/base ui/core"
  "ui/engine:ui/base ui/core ui/platform ui/render"
  "ui/controls:ui/base ui/core ui/platform ui/render ui/engine"
  "ui/browser:ui/base ui/core ui/platform ui/render ui/engine ui/controls"
  "ui/builder:ui/base ui/core ui/platform ui/render ui/engine ui/controls ui/browser"
  "ui/window:ui/base ui/core ui/platform ui/render ui/engine ui/controls ui/browser ui/builder"
  "app:ui app"
  "tools:ui app tools"
)
for layer in "${layers[@]}"; do
  folder=${layer%%:*}
  allowed="$folder/"
  for below in ${layer#*:}; do allowed+="|$below/"; done
  while IFS= read -r line; do
    fail "upward include: $line"
  done < <(git ls-files -z -- "$folder" | xargs -0 -r grep -HnE '#include "(ui|app|tools)/' |
    grep -vE "#include \"(${allowed//./\\.})" || true)
done
# The platform's shared code stands on the backend interface, not on the gtk backend.
while IFS= read -r line; do
  fail "shared platform code includes the gtk backend: $line"
done < <(git ls-files -z -- ui/platform ':!ui/platform/gtk' | xargs -0 -r grep -HnE '#include "ui/platform/gtk/' || true)

exit $status
