# A small HTTPS server on the loopback address for the tests of DownloadUrlToFile.
#   https_server.py CERT KEY PORT_FILE
# Serves: /good (a short text), /empty (no bytes), /broken (announces more bytes than it
# sends, then closes), /missing (404), /to-http (redirects to plain HTTP). Writes its port
# into PORT_FILE once it listens.
import http.server
import os
import ssl
import sys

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

    def do_GET(self):
        if self.path == "/good":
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
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(cert, key)
    server.socket = context.wrap_socket(server.socket, server_side=True)
    with open(port_file + ".tmp", "w") as f:
        f.write(str(server.server_port))
    os.rename(port_file + ".tmp", port_file)
    server.serve_forever()


main()
