#!/usr/bin/env python3
"""The game in a real window on a virtual display (Xvfb, Mesa's software GL).

Figures, each against its goal:
  first frame   process start to the first present of the home page (CARDMERE_FIRST_FRAME),
                median of several starts; goal under 0.3 s
  idle CPU      CPU time of the game over 10 s of rest on the home page and on a dealt
                table, in % of one core; goal under 2 %
  flight fps    presents in the busiest second while cards fly (the deal, and a card drawn
                from the stock by a click), from CARDMERE_FRAME_LOG; goal at most the target rate (60)

The first frame is measured with the data folder and sprite cache of a player's earlier
starts (the first start of all rasterises every picture and is reported apart).

Usage: window_bench.py [--build build] [--runs 7] [--keep DIR]   (needs xvfb, xdotool, imagemagick:
`make bench-window` installs them). Screenshots of the real window go to DIR (default a temporary folder).
"""
import argparse
import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

TARGET_FPS = 60
TICKS = os.sysconf("SC_CLK_TCK")


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICKS  # utime + stime


def free_display():
    for n in range(90, 200):
        if not os.path.exists(f"/tmp/.X11-unix/X{n}") and not os.path.exists(f"/tmp/.X{n}-lock"):
            return f":{n}"
    raise SystemExit("no free X display number")


class Xvfb:
    def __init__(self):
        self.display = free_display()
        self.proc = subprocess.Popen(["Xvfb", self.display, "-screen", "0", "1920x1080x24", "-nolisten", "tcp"],
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        for _ in range(100):
            if os.path.exists(f"/tmp/.X11-unix/X{self.display[1:]}"):
                return
            time.sleep(0.05)
        raise SystemExit("Xvfb did not start")

    def close(self):
        self.proc.terminate()
        self.proc.wait()


class Game:
    def __init__(self, exe, env, args, log=None):
        self.data = tempfile.mkdtemp(prefix="cardmere_win_")
        env = dict(env)
        if log:
            env["CARDMERE_FRAME_LOG"] = log
        self.proc = subprocess.Popen([exe, "--data-dir", self.data] + args, env=env,
                                     stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)

    def window(self, env):
        for _ in range(100):
            out = subprocess.run(["xdotool", "search", "--pid", str(self.proc.pid)], env=env,
                                 capture_output=True, text=True).stdout.split()
            if out:
                return out[0]
            time.sleep(0.05)
        return None

    def close(self):
        # SDL turns SIGTERM into a quit event: the game saves and leaves as when closed.
        self.proc.send_signal(signal.SIGTERM)
        try:
            self.proc.wait(5)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()
        shutil.rmtree(self.data, ignore_errors=True)


def first_frame(exe, env, runs):
    """Seconds to the first present: the very first start, then `runs` later ones."""
    data = tempfile.mkdtemp(prefix="cardmere_ff_")
    times = []
    for _ in range(runs + 1):
        t0 = time.time()
        out = subprocess.run([exe, "--data-dir", data], env=dict(env, CARDMERE_FIRST_FRAME="1"),
                             capture_output=True, text=True, timeout=30).stdout
        line = [l for l in out.splitlines() if l.startswith("first-frame ")]
        if not line:
            raise SystemExit("the game did not report its first frame")
        times.append(float(line[0].split()[1]) - t0)
    shutil.rmtree(data, ignore_errors=True)
    return times[0], times[1:]


def presents(log, start, end):
    try:
        with open(log) as f:
            stamps = [float(l.split()[0]) for l in f if l.strip()]
    except FileNotFoundError:
        return []
    return [t for t in stamps if start <= t < end]


def idle(exe, env, args, settle, shots, name):
    log = tempfile.mktemp(prefix="cardmere_frames_")
    game = Game(exe, env, args, log)
    game.window(env)
    time.sleep(settle)
    t0, c0 = time.time(), cpu_seconds(game.proc.pid)
    time.sleep(10)
    t1, c1 = time.time(), cpu_seconds(game.proc.pid)
    drawn = len(presents(log, t0, t1))
    subprocess.run(["import", "-window", "root", os.path.join(shots, name + ".png")], env=env)
    game.close()
    os.path.exists(log) and os.remove(log)
    return 100 * (c1 - c0) / (t1 - t0), drawn / (t1 - t0)


def busiest_second(stamps):
    """The most presents inside any one second."""
    best, j = 0, 0
    for i, t in enumerate(stamps):
        while stamps[j] <= t - 1.0:
            j += 1
        best = max(best, i - j + 1)
    return best


def flights(exe, env, shots):
    """Presents in the busiest second of the deal's flights, and of a card drawn from the stock."""
    log = tempfile.mktemp(prefix="cardmere_frames_")
    game = Game(exe, env, ["--scene", "playScene"], log)
    win = game.window(env)
    time.sleep(4)  # the start-up, then the deal flies for about a second
    deal = busiest_second(presents(log, 0, time.time()))
    # The stock sits at the lower left of the table: design (-310, -110) of 800 x 480.
    geo = subprocess.run(["xdotool", "getwindowgeometry", "--shell", win], env=env, capture_output=True,
                         text=True).stdout
    g = dict(l.split("=") for l in geo.split())
    w, h, x, y = int(g["WIDTH"]), int(g["HEIGHT"]), int(g["X"]), int(g["Y"])
    scale = min(w / 800, h / 480)
    cx, cy = x + w / 2 - 310 * scale, y + h / 2 + 110 * scale
    b = time.time()
    subprocess.run(["xdotool", "mousemove", str(int(cx)), str(int(cy)), "click", "1"], env=env)
    time.sleep(1.5)
    draw = busiest_second(presents(log, b, time.time()))
    subprocess.run(["import", "-window", "root", os.path.join(shots, "after_draw.png")], env=env)
    game.close()
    os.path.exists(log) and os.remove(log)
    return deal, draw


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--build", default="build")
    ap.add_argument("--runs", type=int, default=7)
    ap.add_argument("--keep", default=None)
    a = ap.parse_args()
    exe = os.path.abspath(os.path.join(a.build, "m/src_app/cardmere"))
    shots = a.keep or tempfile.mkdtemp(prefix="cardmere_shots_")
    os.makedirs(shots, exist_ok=True)
    x = Xvfb()
    cache = tempfile.mkdtemp(prefix="cardmere_cache_")  # a player's sprite cache, fresh for this run
    env = dict(os.environ, DISPLAY=x.display, SDL_AUDIODRIVER="dummy", XDG_CACHE_HOME=cache)
    env.pop("WAYLAND_DISPLAY", None)
    try:
        ff0, ff = first_frame(exe, env, a.runs)
        home_cpu, home_fps = idle(exe, env, [], 3, shots, "home")
        table_cpu, table_fps = idle(exe, env, ["--scene", "playScene"], 4, shots, "table")
        deal_fps, draw_fps = flights(exe, env, shots)
    finally:
        x.close()
        shutil.rmtree(cache, ignore_errors=True)
    print(f"first frame (median of {a.runs} starts): {statistics.median(ff) * 1000:.0f} ms"
          f"  [{min(ff) * 1000:.0f}..{max(ff) * 1000:.0f}]   goal < 300 ms;"
          f" the very first start: {ff0 * 1000:.0f} ms")
    print(f"idle CPU, home page:   {home_cpu:.2f} % of a core, {home_fps:.1f} frames drawn/s   goal < 2 %")
    print(f"idle CPU, dealt table: {table_cpu:.2f} % of a core, {table_fps:.1f} frames drawn/s   goal < 2 %")
    print(f"frames drawn in the busiest second: of the deal {deal_fps}, of a card drawn from the stock {draw_fps}"
          f"   goal <= {TARGET_FPS}")
    print(f"screenshots of the real window: {shots}")


if __name__ == "__main__":
    sys.exit(main())
