#!/usr/bin/env bash
# Sets everything up and runs Lumo against the local demo server (the default
# endpoints), unless a settings file points it elsewhere.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake -S . -B build/demo -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DLUMO_BUILD_TESTS=OFF -DLUMO_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build build/demo --parallel "$(nproc)" --target lumo lumo-demo-server

port=8765
server_pid=""
if ! curl -s -o /dev/null "http://127.0.0.1:${port}/"; then
  build/demo/tools/demo-server/lumo-demo-server --port "$port" &
  server_pid=$!
  trap 'kill $server_pid 2>/dev/null || true' EXIT
  for _ in $(seq 50); do
    curl -s -o /dev/null "http://127.0.0.1:${port}/" && break
    sleep 0.1
  done
fi

build/demo/app/lumo
