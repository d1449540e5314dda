#!/usr/bin/env python3
"""The client's video player next to the mpv program, on the same display, the same file, the same run.

    bench/video/run.py [BUILD_DIR] [RUNS]

Starts the local school back-end (HTTPS) in a private X server (software OpenGL), then for the
speeds 1.0 and 2.0 plays the back-end's seeded lesson video RUNS times with bench_video (the
client's player as the lesson page places it) and with `mpv --no-config --vo=gpu` (Debian package
mpv; on a software renderer mpv's gpu output needs --gpu-sw). Reports the time to the first picture
and the CPU use from the first picture to the end of the video, and their ratios (client / mpv).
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
SPEEDS = ("1.0", "2.0")
TICKS = os.sysconf("SC_CLK_TCK")


def start_backend(data_dir):
    binary = os.path.join(BUILD, "tools", "school-backend", "school-backend")
    proc = subprocess.Popen([binary, "--port", "0", "--data-dir", data_dir, "--seed",
                             os.path.join(ROOT, "tools", "school-backend", "seed.json")],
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


def client_runs(env, url, speed):
    out = subprocess.run([os.path.join(BUILD, "bench", "video", "bench_video"), url, speed, str(RUNS)],
                         env=env, capture_output=True, text=True, timeout=300)
    runs = [json.loads(line) for line in out.stdout.splitlines() if line.startswith("{")]
    if len(runs) != RUNS or not all(r["pictured"] for r in runs):
        sys.exit("bench_video failed:\n" + out.stdout + out.stderr[-2000:])
    return [{"first_frame_ms": r["first_frame_ms"], "cpu_percent": r["cpu_percent"]} for r in runs]


def proc_cpu(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICKS


def mpv_run(env, url, ca, speed):
    started = time.monotonic()
    proc = subprocess.Popen(["mpv", "--no-config", "--vo=gpu", "--gpu-sw", "--ao=null", "--ytdl=no",
                             "--geometry=640x360", "--speed=" + speed, "--tls-verify=yes", "--tls-ca-file=" + ca,
                             "-v", "--msg-time", url],
                            env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    first_ms = None
    cpu_first = wall_first = None
    for line in proc.stdout:
        if first_ms is None and "first video frame after restart shown" in line:
            first_ms = (time.monotonic() - started) * 1000
            wall_first = time.monotonic()
            cpu_first = proc_cpu(proc.pid)
    _, status, usage = os.wait4(proc.pid, 0)
    wall = time.monotonic() - wall_first if wall_first else 0
    cpu = usage.ru_utime + usage.ru_stime - (cpu_first or 0)
    if first_ms is None:
        sys.exit("mpv showed no picture")
    return {"first_frame_ms": first_ms, "cpu_percent": 100 * cpu / wall if wall > 0 else 0}


def median(runs, key):
    return statistics.median(r[key] for r in runs)


def main():
    if not shutil.which("mpv"):
        sys.exit("the mpv program is missing (apt-get install mpv)")
    if not os.environ.get("BENCH_VIDEO_DISPLAY"):
        # Everything runs on one private X server of its own.
        os.execvp("xvfb-run", ["xvfb-run", "-a", "-s", "-screen 0 1280x1024x24 -dpi 96", "env",
                               "BENCH_VIDEO_DISPLAY=1", sys.executable] + sys.argv)
    name = os.environ["DISPLAY"]
    with tempfile.TemporaryDirectory() as data:
        backend, base, ca = start_backend(data)
        try:
            url = lesson_video(base, ca)
            env = dict(os.environ, DISPLAY=name, QT_QPA_PLATFORM="xcb", BRENVALE_CA_FILE=ca)
            env.pop("WAYLAND_DISPLAY", None)
            print(f"video {url}, {RUNS} runs per speed, display {name}")
            print(f"{'speed':>5} {'':>8} {'first picture ms':>17} {'CPU % playing':>14}")
            for speed in SPEEDS:
                ours = client_runs(env, url, speed)
                theirs = [mpv_run(env, url, ca, speed) for _ in range(RUNS)]
                for label, runs in (("client", ours), ("mpv", theirs)):
                    print(f"{speed:>5} {label:>8} {median(runs, 'first_frame_ms'):>17.0f} {median(runs, 'cpu_percent'):>14.1f}")
                print(f"{speed:>5} {'ratio':>8} {median(ours, 'first_frame_ms') / median(theirs, 'first_frame_ms'):>17.2f}"
                      f" {median(ours, 'cpu_percent') / max(0.1, median(theirs, 'cpu_percent')):>14.2f}")
        finally:
            backend.terminate()
            backend.wait()


if __name__ == "__main__":
    main()
