#!/usr/bin/env python3
"""Local HTTP server for tests: static files plus a few misbehaving routes.

Usage: testserver.py FOLDER [--port N] [--log FILE] [--exit-with-parent] [--verbose]

Binds 127.0.0.1 (port 0 = ephemeral) and prints the chosen port as the first line
of standard output. Routes, checked before the static folder:

  /status/<code>          that status with a short text body
  /stall[/<seconds>]      reads the request and never answers (60 s at most)
  /slow/<bytes>/<ms>      <bytes> of "x" with Content-Length, dribbled over <ms>
  /truncated[/<n>/<m>]    announces n bytes (1000), sends m (10), then closes
  /bytes/<n>              n bytes of "x" with Content-Length
  /stream/<n>             n bytes of "x" without a length (ends at close)
  /echo                   method, path, headers and body as JSON (any method)

Everything else is served from FOLDER; the query and fragment never reach the
file path. With --log, each request appends "METHOD /path?query" to FILE.
"""
import argparse
import http.server
import json
import os
import re
import sys
import threading
import time

MAX_GENERATED = 256 * 1024 * 1024


class Handler(http.server.SimpleHTTPRequestHandler):
    server_version = "CardmereTestServer/1.0"

    def log_message(self, fmt, *args):
        if self.server.verbose:
            sys.stderr.write("testserver: " + (fmt % args) + "\n")

    def record(self):
        path = self.server.log_path
        if not path:
            return
        with self.server.log_lock, open(path, "a", encoding="utf-8") as f:
            f.write(f"{self.command} {self.path}\n")

    def send_text(self, code, body, content_type="text/plain; charset=utf-8"):
        data = body.encode("utf-8") if isinstance(body, str) else body
        self.send_response(code)
        self.send_header("Content-Type", content_type)
        if code not in (204, 304):
            self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        if code not in (204, 304) and self.command != "HEAD":
            self.wfile.write(data)

    def route(self):
        """Handles the special routes; False when the static folder should answer."""
        path = self.path.split("?", 1)[0].split("#", 1)[0]
        m = re.fullmatch(r"/status/(\d{3})", path)
        if m:
            code = int(m.group(1))
            if not 200 <= code <= 599:
                code = 400
            self.send_text(code, f"status {code}\n")
            return True
        m = re.fullmatch(r"/stall(?:/(\d+))?", path)
        if m:
            seconds = min(int(m.group(1) or 60), 60)
            deadline = time.monotonic() + seconds
            while time.monotonic() < deadline:
                time.sleep(0.05)
            self.close_connection = True
            return True
        m = re.fullmatch(r"/slow/(\d+)/(\d+)", path)
        if m:
            total = min(int(m.group(1)), MAX_GENERATED)
            ms = int(m.group(2))
            self.send_response(200)
            self.send_header("Content-Type", "application/octet-stream")
            self.send_header("Content-Length", str(total))
            self.end_headers()
            pieces = max(1, min(total, 20))
            sent = 0
            for i in range(pieces):
                n = total * (i + 1) // pieces - sent
                self.wfile.write(b"x" * n)
                self.wfile.flush()
                sent += n
                time.sleep(ms / 1000.0 / pieces)
            return True
        m = re.fullmatch(r"/truncated(?:/(\d+)/(\d+))?", path)
        if m:
            announced = int(m.group(1) or 1000)
            sent = min(int(m.group(2) or 10), announced)
            self.send_response(200)
            self.send_header("Content-Type", "application/octet-stream")
            self.send_header("Content-Length", str(announced))
            self.end_headers()
            self.wfile.write(b"y" * sent)
            self.wfile.flush()
            self.close_connection = True
            return True
        m = re.fullmatch(r"/(bytes|stream)/(\d+)", path)
        if m:
            total = min(int(m.group(2)), MAX_GENERATED)
            self.send_response(200)
            self.send_header("Content-Type", "application/octet-stream")
            if m.group(1) == "bytes":
                self.send_header("Content-Length", str(total))
            self.end_headers()
            chunk = b"x" * 65536
            left = total
            while left > 0:
                n = min(left, len(chunk))
                self.wfile.write(chunk[:n])
                left -= n
            self.close_connection = True
            return True
        if path == "/echo":
            length = int(self.headers.get("Content-Length") or 0)
            body = self.rfile.read(length) if length > 0 else b""
            reply = {
                "method": self.command,
                "path": self.path,
                "headers": {k: v for k, v in self.headers.items()},
                "body": body.decode("utf-8", errors="replace"),
                "bodyLength": len(body),
            }
            self.send_text(200, json.dumps(reply), "application/json")
            return True
        return False

    def handle_any(self, static_ok):
        self.record()
        try:
            if self.route():
                return
            if static_ok:
                super().do_GET() if self.command == "GET" else super().do_HEAD()
            else:
                self.send_text(405, "method not allowed\n")
        except (BrokenPipeError, ConnectionResetError):
            self.close_connection = True

    def do_GET(self):
        self.handle_any(True)

    def do_HEAD(self):
        self.handle_any(True)

    def do_POST(self):
        self.handle_any(False)

    def do_PUT(self):
        self.handle_any(False)


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True
    allow_reuse_address = True


def watch_parent(parent):
    while True:
        if os.getppid() != parent:
            os._exit(0)
        time.sleep(0.5)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("folder")
    ap.add_argument("--port", type=int, default=0)
    ap.add_argument("--log", default="")
    ap.add_argument("--exit-with-parent", action="store_true")
    ap.add_argument("--verbose", action="store_true")
    args = ap.parse_args()

    folder = os.path.abspath(args.folder)
    if not os.path.isdir(folder):
        sys.stderr.write(f"testserver: not a folder: {folder}\n")
        return 2

    def make_handler(*a, **kw):
        return Handler(*a, directory=folder, **kw)

    server = Server(("127.0.0.1", args.port), make_handler)
    server.verbose = args.verbose
    server.log_path = args.log
    server.log_lock = threading.Lock()
    if args.exit_with_parent:
        threading.Thread(target=watch_parent, args=(os.getppid(),), daemon=True).start()

    sys.stdout.write(f"{server.server_address[1]}\n")
    sys.stdout.flush()
    try:
        server.serve_forever(poll_interval=0.1)
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
