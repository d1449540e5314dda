#!/usr/bin/env python3
"""The client's video player next to the mpv program, on the same display, the same file, the same run.

    bench/video/run.py [BUILD_DIR] [RUNS]

Everything runs in one private X server (software OpenGL) against the local school back-end over
HTTPS. The back-end is seeded from the usual seed with its lesson videos lengthened to 30 seconds
(the same test picture and size), so that both speeds can be measured in one playing.

The client: the real runner with the real app, a student signed in before. The bench taps the
first subject and the first lesson card, moves the keyboard focus to its watch button, and then
frame_watch times the key press that presses it to the first video picture on the screen. The
CPU use of the runner's process is then read over SPAN seconds of playing at 1.0, the speed menu
is set to "2.0x" with the keyboard, and the CPU use is read over SPAN seconds again.

mpv: `mpv --no-config --vo=gpu` (with --gpu-sw, which its gpu output needs on a software
renderer) in a window of the size of the client's video frame (the picture as large as in the client), once per speed and run;
frame_watch times its launch to the first video picture on the screen, then the CPU use of its
process is read over SPAN seconds.

Both first pictures are read the same way: frame_watch polls rows of the window on the X server
until they show the test picture's bar colours. Reports medians and the ratios client / mpv.
"""
import json
import os
import re
import shutil
import ssl
import statistics
import subprocess
import sys
import tempfile
import threading
import time
import urllib.parse
import urllib.request

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
BUILD = os.path.abspath(sys.argv[1]) if len(sys.argv) > 1 else os.path.join(ROOT, "build", "default")
RUNS = int(sys.argv[2]) if len(sys.argv) > 2 else 3
SPAN = 5.0     # seconds of playing over which CPU use is read
SETTLE = 0.5   # seconds after the first picture (or a speed change) before reading it
TICKS = os.sysconf("SC_CLK_TCK")
SHOTS = os.environ.get("BENCH_VIDEO_SHOTS")  # a folder for a screenshot of the client at 2.0
RUNNER = os.path.join(BUILD, "runtime", "brenvaleschool")
FRAME_WATCH = os.path.join(BUILD, "bench", "video", "frame_watch")
# The runner's window is made 1280 x 1000, so that the speed row shows below the video; its video
# frame there (content width, 16:9), the speed button and the menu's "2.0x" entry.
WINDOW_SIZE = (1280, 1000)
VIDEO_FRAME = (1200, 675)
SPEED_BUTTON = (670, 985)
SPEED_2 = (700, 976)
PREFERENCES = {
    "brenvale.student_id": 1, "brenvale.personal_id": "20240001", "brenvale.class_id": 1,
    "brenvale.name": "Layla Haddad", "brenvale.email": "layla.haddad@students.brenvale.example",
    "brenvale.student_data": "{\"student_id\":1}", "brenvale.lang": "en", "brenvale.isDarkMode": False,
}


def bench_seed(folder):
    with open(os.path.join(ROOT, "tools", "school-backend", "seed.json")) as f:
        seed = json.load(f)
    for video in seed["media"]["videos"]:
        video["seconds"] = 30
    path = os.path.join(folder, "seed.json")
    with open(path, "w") as f:
        json.dump(seed, f)
    return path


def start_backend(folder):
    binary = os.path.join(BUILD, "tools", "school-backend", "school-backend")
    proc = subprocess.Popen([binary, "--port", "0", "--data-dir", os.path.join(folder, "backend"),
                             "--seed", bench_seed(folder)],
                            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    base = proc.stdout.readline().split()[1]
    ca = proc.stdout.readline().split()[1]
    # Its request log is read and dropped, so that it never waits on a full pipe.
    threading.Thread(target=lambda: [None for _ in proc.stdout], daemon=True).start()
    return proc, base, ca


def lesson_video(base, ca):
    body = urllib.parse.urlencode({"subject": "Mathematics", "class_id": "1"}).encode()
    with urllib.request.urlopen(base + "/get_lessons_for_subject_and_class.php", body,
                                context=ssl.create_default_context(cafile=ca)) as answer:
        return json.load(answer)[0]["video_url"]


def proc_cpu(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICKS


def cpu_percent(pid, seconds):
    cpu, wall = proc_cpu(pid), time.monotonic()
    time.sleep(seconds)
    return 100 * (proc_cpu(pid) - cpu) / (time.monotonic() - wall)


def wait_until(check, seconds, what):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if check():
            return
        time.sleep(0.05)
    sys.exit("bench: " + what)


def xdotool(*args):
    return subprocess.run(["xdotool", *args], check=True, capture_output=True, text=True).stdout.strip()


def pixel(window, x, y):
    out = subprocess.run(["import", "-window", window, "-crop", f"1x1+{x}+{y}", "+repage", "-depth", "8", "txt:-"],
                         check=True, capture_output=True, text=True).stdout
    return re.search(r"#([0-9A-Fa-f]{6})", out.split("\n", 1)[1]).group(1).upper()


class FrameWatch:
    """frame_watch running a command; its first picture time, the command's pid."""

    def __init__(self, target, area, command):
        self.proc = subprocess.Popen([FRAME_WATCH, *target, *map(str, area), "--", *command],
                                     stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        self.pid = int(self.proc.stdout.readline().split()[1])
        shown = self.proc.stdout.readline().split()[1]
        self.first_frame_ms = None if shown == "none" else int(shown)

    def close(self):
        self.proc.stdin.close()
        self.proc.wait(timeout=30)


def client_run(env, folder):
    data, docs = os.path.join(folder, "data"), os.path.join(folder, "docs")
    shutil.rmtree(data, ignore_errors=True)
    shutil.rmtree(docs, ignore_errors=True)
    os.makedirs(data)
    os.makedirs(docs)
    with open(os.path.join(data, "shared_preferences.json"), "w") as f:
        json.dump(PREFERENCES, f)
    out_path = os.path.join(folder, "app.out")
    with open(out_path, "w") as out:
        app = subprocess.Popen([RUNNER], env=dict(env, BRENVALE_DATA_DIR=data, BRENVALE_DOCUMENTS_DIR=docs),
                               stdout=out, stderr=subprocess.STDOUT)
    printed = lambda text: text in open(out_path).read()
    try:
        wait_until(lambda: printed("Subjects loaded: "), 60, "no home screen")
        window = xdotool("search", "--name", "^brenvaleschool$").split()[0]
        xdotool("windowsize", "--sync", window, *map(str, WINDOW_SIZE))
        wait_until(lambda: pixel(window, 640, 28) == "FFFFFF", 10, "no home app bar")
        xdotool("windowfocus", "--sync", window)
        # The first subject, then its first lesson card opened; the focus to its watch button.
        xdotool("mousemove", "--window", window, "160", "290", "click", "1")
        wait_until(lambda: printed("Lessons: "), 20, "no lessons")
        wait_until(lambda: pixel(window, 640, 100) == "3D5EC3", 10, "no lesson card")
        xdotool("mousemove", "--window", window, "640", "100", "click", "1")
        wait_until(lambda: pixel(window, 640, 149) == "3D5EC3", 10, "the card did not open")
        xdotool("key", "Tab")
        time.sleep(0.3)
        # Below the app bar, the whole width: the picture slides in from the right.
        watch = FrameWatch(["--window", window], (0, 60, WINDOW_SIZE[0], WINDOW_SIZE[1] - 60),
                           ["xdotool", "key", "Return"])
        try:
            if watch.first_frame_ms is None:
                sys.exit("bench: the client showed no picture\n" + open(out_path).read()[-3000:])
            time.sleep(SETTLE)
            at_1 = cpu_percent(app.pid, SPAN)
            # The speed menu, and its "2.0x".
            xdotool("mousemove", "--window", window, *map(str, SPEED_BUTTON), "click", "1")
            time.sleep(0.5)
            xdotool("mousemove", "--window", window, *map(str, SPEED_2), "click", "1")
            time.sleep(SETTLE)
            if SHOTS:
                subprocess.run(["import", "-window", window, os.path.join(SHOTS, "bench-video-2.0.png")], check=False)
            at_2 = cpu_percent(app.pid, SPAN)
        finally:
            watch.close()
        if "Error opening video: " in open(out_path).read():
            sys.exit("bench: the client could not open the video")
        return {"first_frame_ms": watch.first_frame_ms, "cpu_1.0": at_1, "cpu_2.0": at_2}
    finally:
        app.terminate()
        app.wait(timeout=30)


def mpv_run(env, url, ca, speed):
    width, height = VIDEO_FRAME
    command = ["mpv", "--no-config", "--vo=gpu", "--gpu-sw", "--ao=null", "--ytdl=no", "--no-terminal", "--title=mpv-bench",
               f"--geometry={width}x{height}+0+0", "--speed=" + speed, "--tls-verify=yes", "--tls-ca-file=" + ca, url]
    watch = FrameWatch(["--title", "mpv-bench"], (0, 0, width, height), command)
    try:
        if watch.first_frame_ms is None:
            sys.exit("bench: mpv showed no picture")
        time.sleep(SETTLE)
        return {"first_frame_ms": watch.first_frame_ms, "cpu": cpu_percent(watch.pid, SPAN)}
    finally:
        watch.close()


def median(runs, key):
    return statistics.median(r[key] for r in runs)


def main():
    for tool in ("mpv", "xdotool", "import"):
        if not shutil.which(tool):
            sys.exit(f"the {tool} program is missing")
    if not os.environ.get("BENCH_VIDEO_DISPLAY"):
        # Everything runs on one private X server of its own.
        os.execvp("xvfb-run", ["xvfb-run", "-a", "-s", "-screen 0 1920x1080x24 -dpi 96", "env",
                               "BENCH_VIDEO_DISPLAY=1", sys.executable] + sys.argv)
    with tempfile.TemporaryDirectory() as folder:
        backend, base, ca = start_backend(folder)
        try:
            url = lesson_video(base, ca)
            env = dict(os.environ, QT_QPA_PLATFORM="xcb", BRENVALE_BASE_URL=base, BRENVALE_CA_FILE=ca)
            env.pop("WAYLAND_DISPLAY", None)
            ours = [client_run(env, folder) for _ in range(RUNS)]
            mpv = {speed: [mpv_run(env, url, ca, speed) for _ in range(RUNS)] for speed in ("1.0", "2.0")}
        finally:
            backend.terminate()
            backend.wait()
    print(f"video {url} (30 s test picture), {RUNS} runs, display {os.environ['DISPLAY']}, load {os.getloadavg()[0]:.1f}")
    print("first picture: client from the watch key press, mpv from its launch; CPU % of one core over "
          f"{SPAN:.0f} s of playing; medians")
    print(f"{'':>22} {'client':>8} {'mpv':>8} {'ratio':>6}")
    rows = [("first picture ms", median(ours, "first_frame_ms"), median(mpv["1.0"], "first_frame_ms")),
            ("CPU % at 1.0", median(ours, "cpu_1.0"), median(mpv["1.0"], "cpu")),
            ("CPU % at 2.0", median(ours, "cpu_2.0"), median(mpv["2.0"], "cpu"))]
    for label, client, theirs in rows:
        print(f"{label:>22} {client:>8.1f} {theirs:>8.1f} {client / max(theirs, 0.1):>6.2f}")
    print("runs: " + json.dumps({"client": ours, "mpv": mpv}))


if __name__ == "__main__":
    main()
