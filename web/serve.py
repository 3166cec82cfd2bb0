#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Serves the browser build on 127.0.0.1 only: each file's zstd or gzip copy (FILE.zst,
FILE.gz, made by web/build.sh) when the browser takes it, with the right type for the wasm.

    web/serve.py [--port PORT] [FOLDER]     (default 8000 and build-web/site)

--port 0 picks a free port; the first line printed is the address served."""
import argparse
import functools
import http.server
import os
import sys


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".js": "text/javascript",
        ".data": "application/octet-stream",
        ".txt": "text/plain; charset=utf-8",
        ".ini": "text/plain; charset=utf-8",
    }

    def send_head(self):
        path = self.translate_path(self.path)
        taken = [e.split(";")[0].strip() for e in self.headers.get("Accept-Encoding", "").split(",")]
        for encoding, suffix in (("zstd", ".zst"), ("gzip", ".gz")):
            packed = path + suffix
            if encoding not in taken or not os.path.isfile(path) or not os.path.isfile(packed):
                continue
            try:
                f = open(packed, "rb")
            except OSError:
                break
            self.send_response(200)
            self.send_header("Content-Type", self.guess_type(path))
            self.send_header("Content-Encoding", encoding)
            self.send_header("Content-Length", str(os.fstat(f.fileno()).st_size))
            self.send_header("Vary", "Accept-Encoding")
            self.end_headers()
            return f
        return super().send_head()

    def end_headers(self):
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def log_message(self, format, *args):
        if os.environ.get("MAROVANT_SERVE_LOG"):
            super().log_message(format, *args)


def main():
    parser = argparse.ArgumentParser(description="Serve Marovant's page on 127.0.0.1")
    parser.add_argument("--port", type=int, default=8000)
    parser.add_argument("folder", nargs="?", default="build-web/site")
    a = parser.parse_args()
    if not os.path.isfile(os.path.join(a.folder, "index.html")):
        sys.exit(f"serve.py: no index.html in {a.folder}: run web/build.sh first")
    handler = functools.partial(Handler, directory=a.folder)
    with http.server.ThreadingHTTPServer(("127.0.0.1", a.port), handler) as server:
        print(f"http://127.0.0.1:{server.server_address[1]}/", flush=True)
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            pass


if __name__ == "__main__":
    main()
