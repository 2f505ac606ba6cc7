#!/usr/bin/env python3
"""Serves the game's page (build-web/site/) on 127.0.0.1 as a web server should: each file gzipped (level 9,
once, kept until it changes) for a browser that takes gzip, with its type, and the page and its service
worker checked again at every visit, so that a new build is found.

  python3 scripts/serve-web.py [--port PORT] [FOLDER]
"""
import argparse
import gzip
import http.server
import os

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript",
    ".wasm": "application/wasm",
    ".data": "application/octet-stream",
    ".webmanifest": "application/manifest+json",
    ".svg": "image/svg+xml",
    ".png": "image/png",
    ".json": "application/json",
}
# PNG is compressed already.
COMPRESSED = {".html", ".js", ".wasm", ".data", ".webmanifest", ".svg", ".json"}
# Everything else carries the build's hash in its address, or changes with the page.
ALWAYS_CHECKED = {"index.html", "service_worker.js", "manifest.webmanifest"}


class Handler(http.server.BaseHTTPRequestHandler):
    folder = "."
    zipped = {}

    def do_GET(self):
        self.serve(send_body=True)

    def do_HEAD(self):
        self.serve(send_body=False)

    def serve(self, send_body):
        name = self.path.split("?", 1)[0].split("#", 1)[0].lstrip("/") or "index.html"
        if name.endswith("/"):
            name += "index.html"
        path = os.path.realpath(os.path.join(self.folder, name))
        if not path.startswith(os.path.realpath(self.folder) + os.sep) or not os.path.isfile(path):
            self.send_error(404)
            return
        extension = os.path.splitext(path)[1]
        with open(path, "rb") as file:
            body = file.read()
        encoding = None
        if extension in COMPRESSED and "gzip" in self.headers.get("Accept-Encoding", ""):
            key = (path, os.path.getmtime(path), len(body))
            if key not in self.zipped:
                self.zipped[key] = gzip.compress(body, 9, mtime=0)
            body = self.zipped[key]
            encoding = "gzip"
        self.send_response(200)
        self.send_header("Content-Type", TYPES.get(extension, "application/octet-stream"))
        self.send_header("Content-Length", str(len(body)))
        if encoding:
            self.send_header("Content-Encoding", encoding)
        self.send_header("Vary", "Accept-Encoding")
        self.send_header("Cache-Control", "no-cache" if os.path.basename(name) in ALWAYS_CHECKED else "max-age=3600")
        self.end_headers()
        if send_body:
            self.wfile.write(body)

    def log_message(self, format, *args):
        pass


def main():
    parser = argparse.ArgumentParser(description="Serves the game's page, gzipped.")
    parser.add_argument("--port", type=int, default=8000)
    parser.add_argument("folder", nargs="?", default=os.path.join(os.path.dirname(__file__), "..", "build-web", "site"))
    options = parser.parse_args()
    Handler.folder = options.folder
    server = http.server.ThreadingHTTPServer(("127.0.0.1", options.port), Handler)
    print(f"serving {options.folder} on http://127.0.0.1:{server.server_address[1]}/", flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
