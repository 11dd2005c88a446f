#!/usr/bin/env python3
"""Serves the browser build on 127.0.0.1 (make serve-web) and prints its address."""
import argparse
import functools
import http.server
import sys


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".js": "text/javascript",
        ".data": "application/octet-stream",
        ".webmanifest": "application/manifest+json",
    }

    def end_headers(self):
        # A rebuilt game is picked up by a plain reload.
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def log_message(self, fmt, *args):
        if not self.server.quiet:
            super().log_message(fmt, *args)


def main():
    p = argparse.ArgumentParser(description=__doc__)
    p.add_argument("--directory", required=True)
    p.add_argument("--port", type=int, default=8080, help="0 picks a free port")
    p.add_argument("--quiet", action="store_true", help="no line per request")
    a = p.parse_args()
    server = http.server.ThreadingHTTPServer(("127.0.0.1", a.port),
                                             functools.partial(Handler, directory=a.directory))
    server.quiet = a.quiet
    print(f"Cardmere Classic for the browser: http://127.0.0.1:{server.server_address[1]}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
