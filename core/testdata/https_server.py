# A small HTTPS server on the loopback address for the tests of DownloadUrlToFile.
#   https_server.py CERT KEY PORT_FILE [FOLDER]
# Serves: /good (a short text), /empty (no bytes), /broken (announces more bytes than it
# sends, then closes), /missing (404), /to-http (redirects to plain HTTP). Writes its port
# into PORT_FILE once it listens. With FOLDER it serves the files of FOLDER by name
# instead; while a file NAME.hold lies there, a request for NAME waits (a transfer under
# way, for tests of what the program does meanwhile).
import http.server
import os
import ssl
import sys
import time

GOOD = "Ordavin 1.23\r\n".encode() + "最新版".encode("cp932") + b"\r\n"


class Handler(http.server.BaseHTTPRequestHandler):
    def log_message(self, *args):
        pass

    def send_body(self, body, length=None):
        self.send_response(200)
        self.send_header("Content-Type", "application/octet-stream")
        self.send_header("Content-Length", str(len(body) if length is None else length))
        self.end_headers()
        self.wfile.write(body)

    def send_file(self):
        name = os.path.basename(self.path)
        path = os.path.join(self.server.folder, name)
        deadline = time.time() + 60
        while os.path.exists(path + ".hold") and time.time() < deadline:
            time.sleep(0.02)
        if not name or not os.path.isfile(path):
            self.send_error(404)
            return
        with open(path, "rb") as f:
            self.send_body(f.read())

    def do_GET(self):
        if self.server.folder:
            self.send_file()
        elif self.path == "/good":
            self.send_body(GOOD)
        elif self.path == "/empty":
            self.send_body(b"")
        elif self.path == "/broken":
            self.send_body(b"x" * 1000, length=100000)
            self.wfile.flush()
            self.close_connection = True
            self.connection.shutdown(2)
        elif self.path == "/to-http":
            self.send_response(302)
            self.send_header("Location", "http://127.0.0.1:%d/good" % self.server.server_port)
            self.send_header("Content-Length", "0")
            self.end_headers()
        else:
            self.send_error(404)


def main():
    cert, key, port_file = sys.argv[1:4]
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.folder = sys.argv[4] if len(sys.argv) > 4 else None
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(cert, key)
    server.socket = context.wrap_socket(server.socket, server_side=True)
    with open(port_file + ".tmp", "w") as f:
        f.write(str(server.server_port))
    os.rename(port_file + ".tmp", port_file)
    server.serve_forever()


main()
