#!/usr/bin/env python3
"""Test fixture for tests/play/web_label.json: a local web server and a small asset
folder for the demo scene.

  serve.py start WORKDIR SCENE   makes WORKDIR/{scenes,www}, starts python's
                                 http.server on a free 127.0.0.1 port serving www/,
                                 and writes WORKDIR/settings.json whose web.demo_url
                                 names the notice on that server
  serve.py stop WORKDIR          stops the server started there
"""
import json
import os
import re
import shutil
import signal
import subprocess
import sys
import time

NOTICE = "Pasar malam buka sampai jam 11 \u2728"


def start(workdir, scene):
    stop(workdir)
    os.makedirs(os.path.join(workdir, "scenes"), exist_ok=True)
    os.makedirs(os.path.join(workdir, "www"), exist_ok=True)
    shutil.copy(scene, os.path.join(workdir, "scenes", os.path.basename(scene)))
    with open(os.path.join(workdir, "www", "notice.txt"), "w", encoding="utf-8") as f:
        f.write(NOTICE)
    log_path = os.path.join(workdir, "server.log")
    with open(log_path, "w") as log:
        # Port 0: the system picks a free one, and the server says which.
        server = subprocess.Popen(
            [sys.executable, "-u", "-m", "http.server", "0", "--bind", "127.0.0.1",
             "--directory", os.path.join(workdir, "www")],
            stdout=log, stderr=subprocess.STDOUT, start_new_session=True)
    with open(os.path.join(workdir, "server.pid"), "w") as f:
        f.write(str(server.pid))
    port = None
    for _ in range(200):
        with open(log_path) as log:
            m = re.search(r"port (\d+)", log.read())
        if m:
            port = int(m.group(1))
            break
        if server.poll() is not None:
            break
        time.sleep(0.05)
    if port is None:
        print("the local web server did not start", file=sys.stderr)
        stop(workdir)
        return 1
    settings = {"layers": ["Default", "UI"], "tags": ["Untagged"],
                "web": {"demo_url": f"http://127.0.0.1:{port}/notice.txt",
                        "connect_timeout": 5, "total_timeout": 10, "max_bytes": 4096}}
    with open(os.path.join(workdir, "settings.json"), "w") as f:
        json.dump(settings, f)
    print(f"serving on port {port}")
    return 0


def stop(workdir):
    pid_file = os.path.join(workdir, "server.pid")
    if not os.path.exists(pid_file):
        return 0
    with open(pid_file) as f:
        pid = int(f.read().strip() or 0)
    os.remove(pid_file)
    if pid > 0:
        try:
            os.kill(pid, signal.SIGTERM)
        except ProcessLookupError:
            pass
    return 0


if __name__ == "__main__":
    if len(sys.argv) >= 4 and sys.argv[1] == "start":
        sys.exit(start(sys.argv[2], sys.argv[3]))
    if len(sys.argv) >= 3 and sys.argv[1] == "stop":
        sys.exit(stop(sys.argv[2]))
    print(__doc__, file=sys.stderr)
    sys.exit(2)
