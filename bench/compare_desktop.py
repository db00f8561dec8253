#!/usr/bin/env python3
"""Start-up and memory of Lumo against the bare WebKit host, taking turns in one run.

Run inside a desktop (scripts/with-desktop.sh) by bench/compare.sh:
    compare_desktop.py BUILD ROUNDS

Both programs get the same demo server and the same private home and caches, and each
starts once before the rounds without being measured, so that both find the caches warm. "First products shown" is when the page reports,
through its bridge, that its first cards are in the document: Lumo's page calls its host's
HaoDanMessage, which the info log writes on standard error; the bare page posts to its
host's "shown" message handler, which writes "shown" on standard output. Memory is the resident memory of the program and every process it
started (its web and network processes), read once the program has settled after its
first products: the server has had no request for a second and, for Lumo, the hidden
statistics page has been loaded and its web process has ended again. Then the window
is resized without pause for three seconds and the frames it paints are counted through
the X Damage extension (frames a second). Prints one JSON object of medians.
"""
import ctypes
import json
import os
import signal
import statistics
import subprocess
import sys
import tempfile
import threading
import time
import urllib.request

APP_KEY = "3b9e4d2a7c1f8e05"
FIRST_PRODUCTS_CEILING_S = 90
QUIET_S = 1.0
QUIET_CEILING_S = 20
RESIZE_S = 3.0


def start_demo_server(build, log_path):
    server = subprocess.Popen(
        [f"{build}/tools/demo-server/lumo-demo-server", "--port", "0", "--request-log", log_path],
        stdout=subprocess.PIPE, text=True)
    line = server.stdout.readline()
    return server, line.strip().rsplit(":", 1)[1].rstrip("/")


def static_page(port, folder):
    """The bare host's page: the same 100 products as cards with picture, title and prices."""
    url = f"http://127.0.0.1:{port}/api/v1/search?app_key={APP_KEY}"
    with urllib.request.urlopen(url) as answer:
        products = json.load(answer)["data"]
    cards = "".join(
        f'<div class="card"><img src="{p["goods_pic"]}" width="220" height="220">'
        f'<p>{p["goods_short_title"]}</p><p>¥{p["coupon_price"]} <s>¥{p["goods_price"]}</s>'
        f' 券 {p["coupon_amount"]}</p></div>'
        for p in products)
    path = os.path.join(folder, "bare.html")
    with open(path, "w", encoding="utf-8") as page:
        page.write('<!DOCTYPE html><html><head><meta charset="utf-8"><style>'
                   ".card{display:inline-block;width:230px;margin:4px}</style></head>"
                   f"<body>{cards}<script>"
                   "window.webkit.messageHandlers.shown.postMessage(document.images.length)"
                   "</script></body></html>")
    return path


def shared_environment(port, folder):
    config = os.path.join(folder, "lumo.conf")
    base = f"http://127.0.0.1:{port}"
    with open(config, "w") as settings:
        settings.write(f"catalogue_url={base}/api/v1/\ntop_gateway_url={base}/router/rest\n"
                       f"stats_url={base}/stats\n")
    env = dict(os.environ, LUMO_CONFIG=config, HOME=folder, LUMO_LOG="info",
               XDG_CACHE_HOME=os.path.join(folder, "cache"),
               XDG_CONFIG_HOME=os.path.join(folder, "config"))
    return env


def log_lines(path, offset):
    with open(path, encoding="utf-8", errors="replace") as log:
        log.seek(offset)
        return log.read().splitlines()


def descendants(root):
    children = {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat") as stat:
                parent = int(stat.read().rsplit(")", 1)[1].split()[1])
        except (OSError, IndexError, ValueError):
            continue
        children.setdefault(parent, []).append(int(entry))
    found, pending = [], [root]
    while pending:
        pid = pending.pop()
        found.append(pid)
        pending.extend(children.get(pid, []))
    return found


def resident_kib(pid):
    try:
        with open(f"/proc/{pid}/status") as status:
            for line in status:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1])
    except OSError:
        pass
    return 0


class ShownWatch:
    """Reads a program's output on a thread and keeps when the report of shown cards came."""

    def __init__(self, stream, is_report):
        self.when = None
        self.tail = []
        self._is_report = is_report
        self._arrived = threading.Event()
        self._thread = threading.Thread(target=self._read, args=(stream,), daemon=True)
        self._thread.start()

    def _read(self, stream):
        for raw in stream:
            line = raw.decode(errors="replace").rstrip("\n")
            if self.when is None and self._is_report(line):
                self.when = time.monotonic()
                self._arrived.set()
            self.tail = (self.tail + [line])[-40:]
        self._arrived.set()

    def wait(self, ceiling_s):
        self._arrived.wait(ceiling_s)
        return self.when


def lumo_reported(line):
    if "page message: " not in line:
        return False
    try:
        message = json.loads(line.split("page message: ", 1)[1])
    except ValueError:
        return False
    return message.get("type") == "shown" and message.get("count", 0) > 0


def bare_reported(line):
    return line == "shown"


def web_processes(root):
    count = 0
    for pid in descendants(root):
        try:
            with open(f"/proc/{pid}/comm") as comm:
                count += comm.read().startswith("WebKitWebProces")
        except OSError:
            pass
    return count


def wait_for_statistics(program, log_path, offset, ceiling):
    """Until the statistics page has been asked for and its web process has gone."""
    while time.monotonic() < ceiling:
        if any(line.split()[1:2] == ["/stats"] for line in log_lines(log_path, offset)):
            break
        time.sleep(0.05)
    while time.monotonic() < ceiling and web_processes(program.pid) > 1:
        time.sleep(0.05)


class DamageCounter:
    """Counts the frames a window paints, through the X Damage extension: each notice of
    new damage is one frame, the damage taken away at once so the next paint reports
    again. Resizes the window on the same connection."""

    NON_EMPTY = 3
    DAMAGE_NOTIFY = 0

    def __init__(self, window):
        self.x11 = ctypes.CDLL("libX11.so.6")
        self.damage_lib = ctypes.CDLL("libXdamage.so.1")
        self.x11.XOpenDisplay.restype = ctypes.c_void_p
        self.x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        for name in ("XFlush", "XPending", "XCloseDisplay"):
            getattr(self.x11, name).argtypes = [ctypes.c_void_p]
        self.x11.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
        self.x11.XResizeWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_uint,
                                           ctypes.c_uint]
        self.damage_lib.XDamageQueryExtension.argtypes = [
            ctypes.c_void_p, ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_int)]
        self.damage_lib.XDamageCreate.restype = ctypes.c_ulong
        self.damage_lib.XDamageCreate.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int]
        self.damage_lib.XDamageSubtract.argtypes = [ctypes.c_void_p, ctypes.c_ulong,
                                                    ctypes.c_ulong, ctypes.c_ulong]
        self.display = self.x11.XOpenDisplay(None)
        if not self.display:
            raise RuntimeError("cannot open the display")
        event_base, error_base = ctypes.c_int(), ctypes.c_int()
        if not self.damage_lib.XDamageQueryExtension(self.display, ctypes.byref(event_base),
                                                     ctypes.byref(error_base)):
            raise RuntimeError("the X server has no Damage extension")
        self.notify_type = event_base.value + self.DAMAGE_NOTIFY
        self.window = window
        self.damage = self.damage_lib.XDamageCreate(self.display, window, self.NON_EMPTY)
        self.event = ctypes.create_string_buffer(192)  # an XEvent
        self.frames = 0

    def drain(self):
        while self.x11.XPending(self.display):
            self.x11.XNextEvent(self.display, self.event)
            if ctypes.c_int.from_buffer(self.event).value == self.notify_type:
                self.frames += 1
                self.damage_lib.XDamageSubtract(self.display, self.damage, 0, 0)

    def resize(self, width, height):
        self.x11.XResizeWindow(self.display, self.window, width, height)
        self.x11.XFlush(self.display)

    def close(self):
        self.x11.XCloseDisplay(self.display)


def main_window_of(pid):
    """The largest visible window of the program `pid`."""
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid)],
                           capture_output=True, text=True).stdout.split()
    best, best_area = None, -1
    for window in found:
        shape = subprocess.run(["xdotool", "getwindowgeometry", "--shell", window],
                               capture_output=True, text=True).stdout
        values = dict(line.split("=", 1) for line in shape.split() if "=" in line)
        area = int(values.get("WIDTH", 0)) * int(values.get("HEIGHT", 0))
        if area > best_area:
            best, best_area = int(window), area
    return best


def resize_fps(pid):
    """Frames a second the program paints while its window is resized without pause: a
    new size every 10 ms, widths sweeping 1010 to 1410 and back, for three seconds."""
    window = main_window_of(pid)
    if window is None:
        raise RuntimeError("no visible window to resize")
    counter = DamageCounter(window)
    try:
        counter.resize(1010, 740)
        settle_until = time.monotonic() + 0.5
        while time.monotonic() < settle_until:
            counter.drain()
            time.sleep(0.01)
        counter.frames = 0
        started = time.monotonic()
        step = 0
        while time.monotonic() - started < RESIZE_S:
            offset = (step * 8) % 800
            width = 1010 + (offset if offset <= 400 else 800 - offset)
            counter.resize(width, 740 + (width - 1010) // 4)
            step += 1
            until = time.monotonic() + 0.01
            while time.monotonic() < until:
                counter.drain()
                time.sleep(0.001)
        elapsed = time.monotonic() - started
        counter.drain()
        return counter.frames / elapsed
    finally:
        counter.close()


def measure(subject, log_path):
    command, env, reported_on_stderr, is_report, has_statistics = subject
    offset = os.path.getsize(log_path)
    started = time.monotonic()
    program = subprocess.Popen(command, env=env, start_new_session=True,
                               stdout=subprocess.DEVNULL if reported_on_stderr else subprocess.PIPE,
                               stderr=subprocess.PIPE)
    watch = ShownWatch(program.stderr if reported_on_stderr else program.stdout, is_report)
    try:
        shown = watch.wait(FIRST_PRODUCTS_CEILING_S)
        if shown is None:
            raise RuntimeError(f"{command[0]} showed no products (exit {program.poll()}):\n"
                               + "\n".join(watch.tail))
        first_products = shown - started
        if has_statistics:
            wait_for_statistics(program, log_path, offset, time.monotonic() + QUIET_CEILING_S)
        seen, quiet_since = -1, time.monotonic()
        settled_ceiling = time.monotonic() + QUIET_CEILING_S
        while time.monotonic() < settled_ceiling:
            count = len(log_lines(log_path, offset))
            if count != seen:
                seen, quiet_since = count, time.monotonic()
            elif time.monotonic() - quiet_since >= QUIET_S:
                break
            time.sleep(0.05)
        memory = sum(resident_kib(pid) for pid in descendants(program.pid)) / 1024
        return first_products * 1000, memory, resize_fps(program.pid)
    finally:
        os.killpg(program.pid, signal.SIGTERM)
        try:
            program.wait(timeout=10)
        except subprocess.TimeoutExpired:
            os.killpg(program.pid, signal.SIGKILL)
            program.wait()


def main():
    build, rounds = sys.argv[1], int(sys.argv[2])
    with tempfile.TemporaryDirectory(prefix="lumo-compare-") as folder:
        log_path = os.path.join(folder, "requests.log")
        open(log_path, "w").close()
        server, port = start_demo_server(build, log_path)
        try:
            # The same home and caches for both.
            environment = shared_environment(port, folder)
            subjects = {
                "lumo": ([f"{build}/app/lumo"], environment, True,
                         lumo_reported, True),
                "bare": ([f"{build}/bench/bare_webkit_host", static_page(port, folder)],
                         environment, False, bare_reported, False),
            }
            # One start of each that does not count: both then find the caches under the
            # run's home warm (Mesa's compiled shaders above all, which a cold start spends
            # most of its web process's first second making), as a user's second start does.
            for subject in subjects.values():
                measure(subject, log_path)
            results = {name: {"start_ms": [], "memory_mb": [], "resize_fps": []}
                       for name in subjects}
            # Taking turns, the first one changing every round, so load on the machine falls
            # on both alike.
            for round_index in range(rounds):
                order = ["lumo", "bare"] if round_index % 2 == 0 else ["bare", "lumo"]
                for name in order:
                    start_ms, memory_mb, fps = measure(subjects[name], log_path)
                    results[name]["start_ms"].append(start_ms)
                    results[name]["memory_mb"].append(memory_mb)
                    results[name]["resize_fps"].append(fps)
        finally:
            server.terminate()
            server.wait()
    print(json.dumps({name: {key: statistics.median(values) for key, values in figures.items()}
                      for name, figures in results.items()}))


if __name__ == "__main__":
    main()
