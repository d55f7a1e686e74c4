#!/usr/bin/env python3
"""Serves the page of the browser build on 127.0.0.1.

Usage: serve.py DIR PORT
The page runs its sound workers on shared memory, which browsers allow only to pages sent
with the cross-origin isolation headers; plain `python3 -m http.server` does not send them.
Only the files at the top of DIR are served (the build's other folders stay private). A
browser that accepts brotli gets FILE.br, one that accepts gzip FILE.gz (both made by
scripts/web.sh), in place of FILE.
"""
import functools
import http.server
import os
import sys


class PageHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript", ".data": "application/octet-stream",
                      ".txt": "text/plain; charset=utf-8",
                      ".webmanifest": "application/manifest+json", ".png": "image/png"}

    def end_headers(self):
        self.send_header("Cross-Origin-Opener-Policy", "same-origin")
        self.send_header("Cross-Origin-Embedder-Policy", "require-corp")
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def send_head(self):
        name = self.path.split("?", 1)[0].split("#", 1)[0].lstrip("/")
        if "/" in name or "\\" in name or name.startswith(".") or name.endswith((".gz", ".br")):
            self.send_error(404)
            return None
        name = name or "index.html"
        plain = os.path.join(self.directory, name)
        accepts = [e.split(";")[0].strip() for e in self.headers.get("Accept-Encoding", "").split(",")]
        # A packed copy older than its file is stale: the file itself is sent then.
        def fresh(packed):
            return os.path.isfile(packed) and os.path.isfile(plain) and os.path.getmtime(packed) >= os.path.getmtime(plain)
        coding = next((c for c, ext in (("br", ".br"), ("gzip", ".gz")) if c in accepts and fresh(plain + ext)), None)
        if not coding:
            return super().send_head()
        packed = plain + (".br" if coding == "br" else ".gz")
        # Unchanged since the browser's copy: the service worker's check costs no download.
        stamp = self.date_time_string(int(os.path.getmtime(plain)))
        if self.headers.get("If-Modified-Since") == stamp:
            self.send_response(304)
            self.end_headers()
            return None
        f = open(packed, "rb")
        self.send_response(200)
        self.send_header("Last-Modified", stamp)
        self.send_header("Content-Type", self.guess_type(name))
        self.send_header("Content-Encoding", coding)
        self.send_header("Content-Length", str(os.fstat(f.fileno()).st_size))
        self.send_header("Vary", "Accept-Encoding")
        self.end_headers()
        return f

    def log_message(self, fmt, *args):
        pass


def main():
    if len(sys.argv) != 3:
        sys.stderr.write(__doc__)
        return 2
    directory, port = sys.argv[1], int(sys.argv[2])
    handler = functools.partial(PageHandler, directory=directory)
    with http.server.ThreadingHTTPServer(("127.0.0.1", port), handler) as server:
        print(f"serving {directory} at http://127.0.0.1:{server.server_address[1]}/", flush=True)
        server.serve_forever()


if __name__ == "__main__":
    sys.exit(main())
