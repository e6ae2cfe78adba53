#!/usr/bin/env python3
"""Hookling against a peer engine (LOVE 11, Debian package `love`) on this machine, side by side.

Each figure is measured in interleaved runs (Hookling, then the peer, then Hookling again ...) on
the same pinned cores, so that load from elsewhere hits both alike; medians and ratios are printed.
Windowed runs need an X display: without DISPLAY, an Xvfb of its own is started (package `xvfb`).
Without `love` the peer's column stays empty and only Hookling's own figures are taken.

  tools/peer_bench.py [--hookling build/release/hookling] [--runs 3] [--cores 2,3] [--verify]
                      [--only start,play,menu,headless]

Figures: start to first frame with a window (a first launch, and one with a data folder of an
earlier launch, as the menu figures); peak memory over 10 s of play with a window (a new player's
fresh data folder) and
headless; CPU of a still main menu with a window over 10 s and from 10 to 20 s; headless play speed on one core (game seconds
a wall second); frame work p99 and worst in windowed play; with --verify, `hookling verify` wall and
CPU time on the given cores.
"""
import argparse
import json
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PEER_SCENE = os.path.join(ROOT, "tools", "peer_scene")
# start: start to first frame; play: 10 s of windowed play; menu: a still main menu; headless: play.
GROUPS = ("start", "play", "menu", "headless")


def pinned(cores):
    return lambda: os.sched_setaffinity(0, cores)


def run_measured(argv, cores, env=None, marker=None, timeout=180):
    """Runs argv; returns (wall s, cpu s, peak KB, seconds to marker, stdout, stderr)."""
    start = time.monotonic()
    proc = subprocess.Popen(argv, stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=env,
                            preexec_fn=pinned(cores))
    first = None
    out = b""
    if marker:
        for line in iter(proc.stdout.readline, b""):
            if marker in line:
                first = time.monotonic() - start
                break
        proc.kill()
    # Reading the pipes in full before reaping: a child blocked on a full pipe never ends.
    rest_out = proc.stdout.read()
    err = proc.stderr.read()
    _, _, usage = os.wait4(proc.pid, 0)
    wall = time.monotonic() - start
    return {"wall": wall, "cpu": usage.ru_utime + usage.ru_stime, "peak_mb": usage.ru_maxrss / 1024.0,
            "first": first, "out": out + rest_out, "err": err.decode(errors="replace")}


def frame_figures(log):
    m = re.search(r"work p50 ([0-9.]+) ms, p99 ([0-9.]+) ms, worst ([0-9.]+) ms", log)
    return (float(m.group(2)), float(m.group(3))) if m else (None, None)


def start_xvfb():
    if os.environ.get("DISPLAY"):
        return None, os.environ["DISPLAY"]
    if not shutil.which("Xvfb"):
        return None, None
    r, w = os.pipe()
    proc = subprocess.Popen(["Xvfb", "-displayfd", str(w), "-screen", "0", "1280x720x24", "-nolisten", "tcp"],
                            pass_fds=(w,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(w)
    number = os.read(r, 16).decode().strip()
    os.close(r)
    return proc, ":" + number


def median(values):
    values = [v for v in values if v is not None]
    return statistics.median(values) if values else None


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--hookling", default=os.path.join(ROOT, "build", "release", "hookling"))
    ap.add_argument("--runs", type=int, default=3)
    ap.add_argument("--cores", default="2,3", help="cores every run is pinned to (headless play: the first)")
    ap.add_argument("--level", type=int, default=1, help="level played (its stored solution)")
    ap.add_argument("--verify", action="store_true", help="also time `hookling verify` on the cores")
    ap.add_argument("--only", default=",".join(GROUPS),
                    help="figure groups to take, comma-separated, of: " + ", ".join(GROUPS))
    args = ap.parse_args()
    only = set(args.only.split(","))
    if not only <= set(GROUPS):
        ap.error("--only: unknown group(s) %s; the groups are %s" % (", ".join(sorted(only - set(GROUPS))), ", ".join(GROUPS)))

    cores = {int(c) for c in args.cores.split(",")}
    one_core = {min(cores)}
    hookling = os.path.abspath(args.hookling)
    solution = os.path.join(ROOT, "content", "solutions", "Level%d.input" % args.level)
    love = shutil.which("love")
    xvfb, display = start_xvfb()
    if not display:
        sys.exit("peer_bench: no DISPLAY and no Xvfb (apt-get install xvfb) for the windowed figures")
    env = dict(os.environ, DISPLAY=display)
    for var in ("SDL_VIDEODRIVER", "SDL_AUDIODRIVER", "OMP_WAIT_POLICY"):
        env.pop(var, None)  # as a new user runs them
    tmp = tempfile.mkdtemp(prefix="peer-bench-")

    def data():
        return tempfile.mkdtemp(dir=tmp)

    def played_data():
        # A data folder of a game launched before: the window's renderer is decided at the first
        # launch (which may load OpenGL to ask it) and remembered from then on.
        folder = data()
        run_measured([hookling, "--seconds", "0.2", "--data-dir", folder], cores, env)
        return folder

    figures = {}

    def add(name, who, value):
        figures.setdefault(name, {}).setdefault(who, []).append(value)

    def start_figures():
        # A new user's first launch (a fresh data folder: the renderer is decided then), and a
        # launch with the data folder of an earlier one; LOVE keeps nothing between launches.
        r = run_measured([hookling, "--stats", "--trace", "--seconds", "30", "--data-dir", data()], cores, env,
                         marker=b'"kind":"frame"')
        add("start to first frame, window, first launch (s)", "hookling", r["first"])
        r = run_measured([hookling, "--stats", "--trace", "--seconds", "30", "--data-dir", played_data()], cores,
                         env, marker=b'"kind":"frame"')
        add("start to first frame, window (s)", "hookling", r["first"])
        if love:
            r = run_measured([love, PEER_SCENE, "first"], cores, env, marker=b"first-frame")
            add("start to first frame, window, first launch (s)", "peer", r["first"])
            add("start to first frame, window (s)", "peer", r["first"])

    def play_figures():
        # 10 s of play with a window as a new user plays it (fresh data folder): peak memory, frame work.
        r = run_measured([hookling, "--stats", "--seconds", "10", "--open-level", str(args.level), "--input",
                          solution, "--data-dir", data()], cores, env)
        add("peak memory, 10 s of play, window (MB)", "hookling", r["peak_mb"])
        add("CPU in play, window (% of a core)", "hookling", 100 * r["cpu"] / r["wall"])
        p99, worst = frame_figures(r["err"])
        add("frame work p99 in play, window (ms)", "hookling", p99)
        add("worst frame work in play, window (ms)", "hookling", worst)
        if love:
            r = run_measured([love, PEER_SCENE, "circles", "10"], cores, env)
            add("peak memory, 10 s of play, window (MB)", "peer", r["peak_mb"])
            add("CPU in play, window (% of a core)", "peer", 100 * r["cpu"] / r["wall"])

    def menu_figures():
        r = run_measured([hookling, "--seconds", "10", "--data-dir", played_data()], cores, env)
        add("CPU of a still main menu, window (% of a core)", "hookling", 100 * r["cpu"] / r["wall"])
        # The first seconds hold the start-up and the opening animations: what the screen costs
        # once it stands still is the difference between a 20 s and that 10 s run.
        r20 = run_measured([hookling, "--seconds", "20", "--data-dir", played_data()], cores, env)
        add("CPU of the still window from 10 to 20 s (% of a core)", "hookling",
            100 * (r20["cpu"] - r["cpu"]) / max(r20["wall"] - r["wall"], 1e-3))
        if love:
            r = run_measured([love, PEER_SCENE, "blank", "10"], cores, env)
            add("CPU of a still main menu, window (% of a core)", "peer", 100 * r["cpu"] / r["wall"])

    def headless_figures():
        # Headless play on one core: 60 s of game from the level's start.
        r = run_measured([hookling, "--headless", "--stats", "--seconds", "60", "--open-level", str(args.level),
                          "--input", solution, "--data-dir", data()], one_core, env)
        add("headless play speed, one core (x real time)", "hookling", 60.0 / r["wall"])
        add("peak memory, headless play (MB)", "hookling", r["peak_mb"])
        p99, worst = frame_figures(r["err"])
        add("frame work p99, headless play (ms)", "hookling", p99)
        add("worst frame work, headless play (ms)", "hookling", worst)

    groups = {"start": start_figures, "play": play_figures, "menu": menu_figures, "headless": headless_figures}
    try:
        for i in range(args.runs):
            print("run %d of %d" % (i + 1, args.runs), file=sys.stderr)
            for name in GROUPS:
                if name in only:
                    groups[name]()
        if args.verify:
            r = run_measured([hookling, "verify"], cores, env, timeout=900)
            add("verify wall time (s)", "hookling", r["wall"])
            add("verify CPU over wall", "hookling", r["cpu"] / r["wall"])
    finally:
        if xvfb:
            xvfb.kill()
            xvfb.wait()
        shutil.rmtree(tmp, ignore_errors=True)

    print("%-48s %10s %10s %8s" % ("figure (median of %d)" % args.runs, "Hookling", "LOVE 11" if love else "-", "ratio"))
    for name, by in figures.items():
        h, p = median(by.get("hookling", [])), median(by.get("peer", []))
        ratio = "%.2f" % (h / p) if h is not None and p else ""
        show = lambda v: "%.3g" % v if v is not None else "-"
        print("%-48s %10s %10s %8s" % (name, show(h), show(p), ratio))
    print(json.dumps({n: {w: v for w, v in by.items()} for n, by in figures.items()}), file=sys.stderr)


if __name__ == "__main__":
    main()
