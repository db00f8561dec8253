#!/usr/bin/env bash
# Lumo beside its peers: one table of ratios, each measured side by side in one run.
#   bench/compare.sh                 builds Release in build/release, measures, prints the table
#   bench/compare.sh --quick         fewer repetitions and rounds
#   bench/compare.sh --build DIR     measures the programs already built in DIR (no build)
#   bench/compare.sh --check FILE    also fails when a ratio is 4x worse than in FILE (a
#                                    table this script printed, as bench/compare-table.md),
#                                    unless it is still twice as good as its goal
#   bench/compare.sh --no-desktop    leaves out start-up, memory and resizing (no Xvfb, no WebKit)
# Each pair takes turns: the benchmarks interleave their repetitions at random, the two
# programs start alternately, so load from elsewhere on the machine falls on both alike.
# Figures are medians. Builds go through the shared build lock.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

build=""
quick=0
check=""
desktop=1
while (($#)); do
  case $1 in
    --quick) quick=1 ;;
    --build) build=$(realpath "$2"); shift ;;
    --check) check=$(realpath "$2"); shift ;;
    --no-desktop) desktop=0 ;;
    *) echo "usage: bench/compare.sh [--quick] [--build DIR] [--check TABLE] [--no-desktop]" >&2; exit 2 ;;
  esac
  shift
done

benchmarks=(markup_peer_bench container_layout_bench app_catalogue_bench render_frame_bench
  window_paint_manager_bench main_window_frame_bench)
if [[ -z $build ]]; then
  build=$root/build/release
  targets=("${benchmarks[@]}")
  ((desktop)) && targets+=(lumo lumo-demo-server bare_webkit_host)
  # Without warnings as errors: g++ 12 at -O3 warns falsely inside the library's string
  # code; the dev and CI builds keep them.
  flock /tmp/lumo-build.lock bash -c "
    cmake -S '$root' -B '$build' -G Ninja -DCMAKE_BUILD_TYPE=Release -DLUMO_WERROR=OFF >/dev/null &&
    cmake --build '$build' --parallel 2 --target ${targets[*]} >/dev/null"
fi

repetitions=$((quick ? 3 : 9))
min_time=0.2
((quick)) && min_time=0.1
rounds=$((quick ? 1 : 5))
results=$(mktemp -d)
trap 'rm -rf "$results"' EXIT

for bench in "${benchmarks[@]}"; do
  "$build/bench/$bench" --benchmark_repetitions=$repetitions \
    --benchmark_enable_random_interleaving=true --benchmark_min_time=$min_time \
    --benchmark_report_aggregates_only=true --benchmark_format=json \
    >"$results/$bench.json" 2>/dev/null
done
if ((desktop)); then
  "$root/scripts/with-desktop.sh" python3 "$root/bench/compare_desktop.py" "$build" "$rounds" \
    >"$results/desktop.json"
fi

python3 - "$results" "$check" "$(nproc)" "$(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2)" <<'PY'
import json, os, sys

folder, check, cores, cpu = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4].strip()

def medians(bench):
    with open(os.path.join(folder, bench + ".json")) as f:
        runs = json.load(f)["benchmarks"]
    out = {}
    for run in runs:
        if run.get("aggregate_name") == "median":
            out[run["run_name"]] = run
    return out

def time_ns(run):
    scale = {"ns": 1, "us": 1e3, "ms": 1e6, "s": 1e9}[run["time_unit"]]
    # Processor time: what another program takes of the cores does not count.
    return run["cpu_time"] * scale

rows = []  # (figure, lumo, peer, ratio, goal text, goal value, higher is better)

def row(figure, lumo, peer, ratio, goal, higher=False):
    text = f"≥ {goal}×" if higher else f"≤ {goal}×"
    met = ratio >= goal if higher else ratio <= goal
    rows.append((figure, lumo, peer, ratio, text, met, higher, goal))

desktop = os.path.join(folder, "desktop.json")
if os.path.exists(desktop):
    with open(desktop) as f:
        d = json.load(f)
    row("start → first products", f"{d['lumo']['start_ms']:.0f} ms",
        f"bare host {d['bare']['start_ms']:.0f} ms", d["lumo"]["start_ms"] / d["bare"]["start_ms"], 1.2)
    row("memory after the first page (UI + web processes)", f"{d['lumo']['memory_mb']:.0f} MB",
        f"bare host {d['bare']['memory_mb']:.0f} MB",
        d["lumo"]["memory_mb"] / d["bare"]["memory_mb"], 1.3)
    row("frames a second while the window is resized", f"{d['lumo']['resize_fps']:.0f} fps",
        f"bare host {d['bare']['resize_fps']:.0f} fps",
        d["lumo"]["resize_fps"] / d["bare"]["resize_fps"], 1.0, higher=True)

frame = medians("render_frame_bench")
floor = time_ns(frame["BM_FrameCopyFloor"])
real = medians("main_window_frame_bench")
for name, figure in (("BM_MainWindowHoverFrame", "main window (real skin, 1010×740), hover frame"),
                     ("BM_MainWindowWholeFrame", "main window (real skin, 1010×740), whole frame")):
    lumo = time_ns(real[name])
    row(figure, f"{lumo / 1e6:.3f} ms", f"frame copy {floor / 1e6:.3f} ms", lumo / floor, 5)
lumo = time_ns(frame["BM_MainWindowFrame"])
row("synthetic full frame: cards, text, tiles (render_frame_bench)", f"{lumo / 1e6:.2f} ms",
    f"frame copy {floor / 1e6:.3f} ms", lumo / floor, 5)
paint = medians("window_paint_manager_bench")
lumo = time_ns(paint["BM_PaintDecoratedWindow"])
# The program measures its own copy floor beside the paint and reports the ratio.
floor = lumo / paint["BM_PaintDecoratedWindow"]["times_one_copy"]
row("decorated window paint (WM_PAINT)", f"{lumo / 1e6:.2f} ms", f"frame copy {floor / 1e6:.3f} ms",
    lumo / floor, 5)

markup = medians("markup_peer_bench")
for encoding in ("Utf8", "Utf16"):
    ours = markup[f"BM_NimboSkin{encoding}"]["bytes_per_second"] / 1e6
    theirs = markup[f"BM_PugixmlSkin{encoding}"]["bytes_per_second"] / 1e6
    name = "UTF-8" if encoding == "Utf8" else "UTF-16"
    row(f"skin markup parse, 5 MB {name} (throughput)", f"{ours:.0f} MB/s",
        f"pugixml {theirs:.0f} MB/s", ours / theirs, 1.0, higher=True)

layout = medians("container_layout_bench")
small = time_ns(layout["LayoutNested/1000"])
large = time_ns(layout["LayoutNested/10000"])
row("layout of 10,000 controls, t(10k)/t(1k)", f"{large / 10000:.0f} ns a control",
    f"{small / 1000:.0f} ns a control at 1k", large / small, 11)

catalogue = medians("app_catalogue_bench")
lumo = time_ns(catalogue["BM_AnswerToPageScript"])
peer = time_ns(catalogue["BM_JsoncppParseOnly"])
row("catalogue answer → page script, 100 products", f"{lumo / 1e6:.2f} ms",
    f"jsoncpp parse alone {peer / 1e6:.2f} ms", lumo / peer, 2)

print(f"Machine: {cpu}, {cores} cores\n")
print("| figure | Lumo | peer | ratio | goal | met |")
print("|---|---|---|---|---|---|")
for figure, ours, theirs, ratio, goal, met, _, _ in rows:
    print(f"| {figure} | {ours} | {theirs} | {ratio:.2f}× | {goal} | {'yes' if met else 'no'} |")

if check:
    committed = {}
    with open(check, encoding="utf-8") as f:
        for line in f:
            cells = [c.strip() for c in line.strip().strip("|").split("|")]
            if len(cells) == 6 and cells[3].endswith("×"):
                try:
                    committed[cells[0]] = float(cells[3].rstrip("×"))
                except ValueError:
                    pass
    failed = False
    for figure, _, _, ratio, _, _, higher, goal in rows:
        if figure not in committed:
            continue
        # Tiny figures double from noise alone: one still twice as good as its goal passes.
        if (ratio >= 2 * goal) if higher else (ratio <= goal / 2):
            continue
        before = committed[figure]
        worse = before / ratio if higher else ratio / before
        # Machines differ in more than load: a CI machine whose memory copy was twice as
        # fast moved the frame ratios by 2.4x with no change in the code. Only a regression
        # no machine explains fails.
        if worse > 4:
            print(f"compare: {figure} is {worse:.1f}× worse than the committed {before:.2f}×",
                  file=sys.stderr)
            failed = True
    sys.exit(1 if failed else 0)
PY
