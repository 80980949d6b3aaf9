#!/usr/bin/env python3
"""Local HTTPS update server for the online tests and the demo.

Serves the files below --root on 127.0.0.1 with the given certificate and
prints "PORT <n>" once it listens. Every request is appended to --log as
"METHOD PATH" (query included). A file modes.json in the root, re-read on each
request, maps a path (without query) to a behaviour:
  {"mode": "status", "status": 404, "body": "..."}   fixed answer, with body
  {"mode": "stall", "delay": 60}     headers and half the body, then silence
  {"mode": "drop"}                   headers and half the body, then hang up
  {"mode": "nolength"}               the body without a Content-Length
  {"mode": "slow", "delay": 0.05}    the body in small blocks, delay between
  {"mode": "headdrop"}               hang up on HEAD without an answer
  {"mode": "late", "delay": 1}       wait, then answer normally
"""
import argparse
import http.server
import json
import os
import socket
import ssl
import sys
import threading
import time


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.0"
    server_version = "QupoTestServer"

    def log_message(self, fmt, *args):
        pass

    def _record(self):
        with self.server.log_lock:
            with open(self.server.log_path, "a", encoding="utf-8") as log:
                log.write(f"{self.command} {self.path}\n")

    def _mode(self, path):
        try:
            with open(os.path.join(self.server.root, "modes.json"), encoding="utf-8") as f:
                return json.load(f).get(path, {})
        except (OSError, ValueError):
            return {}

    def _file_body(self, path):
        local = os.path.normpath(os.path.join(self.server.root, path.lstrip("/")))
        if not local.startswith(self.server.root + os.sep) or not os.path.isfile(local):
            return None
        with open(local, "rb") as f:
            return f.read()

    def _hang_up(self):
        try:
            self.wfile.flush()
            self.connection.shutdown(socket.SHUT_RDWR)
        except OSError:
            pass
        self.close_connection = True

    def _answer(self, head_only):
        self._record()
        path = self.path.split("?", 1)[0]
        mode = self._mode(path)
        kind = mode.get("mode", "")
        if kind == "late":
            time.sleep(float(mode.get("delay", 1)))
        if kind == "headdrop" and head_only:
            self._hang_up()
            return
        if kind == "status":
            body = mode.get("body", "").encode("utf-8")
            self.send_response(int(mode.get("status", 500)))
            self.send_header("Content-Type", "text/plain; charset=utf-8")
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            if not head_only:
                self.wfile.write(body)
            return
        body = self._file_body(path)
        if body is None:
            body = b"not found"
            self.send_response(404)
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            if not head_only:
                self.wfile.write(body)
            return
        self.send_response(200)
        self.send_header("Content-Type", "application/octet-stream")
        if kind != "nolength":
            self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        if head_only:
            return
        if kind in ("stall", "drop"):
            self.wfile.write(body[: len(body) // 2])
            self.wfile.flush()
            if kind == "stall":
                time.sleep(float(mode.get("delay", 60)))
            self._hang_up()
            return
        if kind == "slow":
            delay = float(mode.get("delay", 0.05))
            for start in range(0, len(body), 4096):
                self.wfile.write(body[start : start + 4096])
                self.wfile.flush()
                time.sleep(delay)
            return
        self.wfile.write(body)

    def do_GET(self):
        try:
            self._answer(False)
        except (OSError, ssl.SSLError):
            self.close_connection = True

    def do_HEAD(self):
        try:
            self._answer(True)
        except (OSError, ssl.SSLError):
            self.close_connection = True


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def finish_request(self, request, client_address):
        # The handshake runs in the request's thread, so a client that gives up
        # on the certificate never blocks the others.
        try:
            request = self.tls.wrap_socket(request, server_side=True)
        except (OSError, ssl.SSLError):
            return
        super().finish_request(request, client_address)

    def handle_error(self, request, client_address):
        pass


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True)
    parser.add_argument("--cert", required=True)
    parser.add_argument("--key", required=True)
    parser.add_argument("--log", required=True)
    parser.add_argument("--port", type=int, default=0)
    args = parser.parse_args()

    server = Server(("127.0.0.1", args.port), Handler)
    server.root = os.path.realpath(args.root)
    server.log_path = args.log
    server.log_lock = threading.Lock()
    server.tls = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    server.tls.minimum_version = ssl.TLSVersion.TLSv1_2
    server.tls.load_cert_chain(args.cert, args.key)
    print(f"PORT {server.server_address[1]}", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
