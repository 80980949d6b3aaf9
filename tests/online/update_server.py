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
  {"mode": "nolengthcut"}            half the body without a Content-Length, then
                                     hang up (looks complete to the client)
  {"mode": "endless"}                a body without end and without a length
  {"mode": "drip", "delay": 1}       one byte, then another after each delay, for ever
  {"mode": "zeros", "bytes": N, "length": true}
                                     N zero bytes made as they are sent (no file
                                     needed), with or without a Content-Length
  {"mode": "gzipzeros", "bytes": N} N zero bytes sent gzip-compressed, with
                                     "Content-Encoding: gzip" (a bomb of ~N/1000)
  {"mode": "slow", "delay": 0.05}    the body in small blocks, delay between
  {"mode": "headdrop"}               hang up on HEAD without an answer
  {"mode": "late", "delay": 1}       wait, then answer normally
  {"mode": "held", "until": "/go"}   answer normally once the file /go is served
                                     (a test serves it when the answer may come)

For the demo, --make-cert FOLDER makes a certificate authority (ca.pem, to give
the application as QUPO_CA_FILE) and a server certificate for 127.0.0.1 there.
"""
import argparse
import http.server
import json
import os
import socket
import ssl
import subprocess
import sys
import threading
import time
import zlib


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
        if kind == "held":
            release = mode.get("until", "")
            while self._file_body(release) is None:
                time.sleep(0.01)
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
        if kind == "gzipzeros":
            body = self._gzip_zeros(int(mode.get("bytes", 0)))
            self.send_response(200)
            self.send_header("Content-Type", "text/plain")
            self.send_header("Content-Encoding", "gzip")
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            if not head_only:
                self.wfile.write(body)
            return
        if kind == "zeros":
            self._zeros(int(mode.get("bytes", 0)), bool(mode.get("length", True)), head_only)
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
        if kind not in ("nolength", "nolengthcut", "endless", "drip"):
            self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        if head_only:
            return
        if kind == "nolengthcut":
            self.wfile.write(body[: len(body) // 2])
            self._hang_up()
            return
        if kind in ("endless", "drip"):
            block = b"x" * (64 * 1024 if kind == "endless" else 1)
            delay = float(mode.get("delay", 1)) if kind == "drip" else 0
            while True:
                self.wfile.write(block)
                self.wfile.flush()
                if delay:
                    time.sleep(delay)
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

    def _gzip_zeros(self, size):
        with self.server.log_lock:
            if size not in self.server.gzipped:
                packer = zlib.compressobj(6, zlib.DEFLATED, 31)
                block = bytes(1 << 20)
                parts = []
                left = size
                while left > 0:
                    parts.append(packer.compress(block[: min(left, len(block))]))
                    left -= len(block)
                parts.append(packer.flush())
                self.server.gzipped[size] = b"".join(parts)
            return self.server.gzipped[size]

    def _zeros(self, size, length, head_only):
        self.send_response(200)
        self.send_header("Content-Type", "application/octet-stream")
        if length:
            self.send_header("Content-Length", str(size))
        self.end_headers()
        if head_only:
            return
        block = bytes(1 << 20)
        while size > 0:
            self.wfile.write(block[: min(size, len(block))])
            size -= len(block)
        self.wfile.flush()
        if not length:
            self._hang_up()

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


def make_cert(folder):
    os.makedirs(folder, exist_ok=True)
    ec = ["-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes"]
    with open(os.path.join(folder, "server.ext"), "w", encoding="utf-8") as ext:
        ext.write("subjectAltName=IP:127.0.0.1\nbasicConstraints=CA:FALSE\n"
                  "extendedKeyUsage=serverAuth\n")
    for command in (
        ["openssl", "req", "-x509", *ec, "-keyout", "ca.key", "-out", "ca.pem", "-days", "30",
         "-subj", "/CN=QUPO demo CA", "-addext", "basicConstraints=critical,CA:TRUE",
         "-addext", "keyUsage=critical,keyCertSign,cRLSign"],
        ["openssl", "req", *ec, "-keyout", "server.key", "-out", "server.csr",
         "-subj", "/CN=127.0.0.1"],
        ["openssl", "x509", "-req", "-in", "server.csr", "-CA", "ca.pem", "-CAkey", "ca.key",
         "-CAcreateserial", "-out", "server.pem", "-days", "30", "-extfile", "server.ext"],
    ):
        subprocess.run(command, cwd=folder, check=True, capture_output=True)
    return os.path.join(folder, "server.pem"), os.path.join(folder, "server.key")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True)
    parser.add_argument("--cert")
    parser.add_argument("--key")
    parser.add_argument("--make-cert", metavar="FOLDER")
    parser.add_argument("--log", default=os.devnull)
    parser.add_argument("--port", type=int, default=0)
    args = parser.parse_args()
    if args.make_cert:
        args.cert, args.key = make_cert(args.make_cert)
        print(f"CA {os.path.join(args.make_cert, 'ca.pem')}", flush=True)
    elif not args.cert or not args.key:
        parser.error("give --cert and --key, or --make-cert FOLDER")

    server = Server(("127.0.0.1", args.port), Handler)
    server.root = os.path.realpath(args.root)
    server.log_path = args.log
    server.log_lock = threading.Lock()
    server.gzipped = {}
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
