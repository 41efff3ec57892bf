"""The HTTP(S) server on 127.0.0.1: one thread per connection, HTTP/1.1 with
keep-alive, every request recorded and routed by its path to a service."""
import http.server
import os
import socket
import ssl
import sys
import threading

from standin.accounts import Accounts
from standin.certificates import TestCertificates
from standin.journal import Journal
from standin.policy import read_policy
from standin.responses import Exchange
from standin.scripts import Holds, ScriptBook
from standin.services.json_api import JsonApiService
from standin.services.keying import KeyingService
from standin.services.sign_in_form import SignInFormService
from standin.services.statistics import StatisticsService

# Connections idle longer than this are closed, so no thread waits forever.
CONNECTION_TIMEOUT_SECONDS = 60


class StandInServer:
    def __init__(self, port=0, tls=False, certificate_host="127.0.0.1", policy_dir=".", verbose=False,
                 listening_socket=None):
        self.journal = Journal()
        self.scripts = ScriptBook()
        self.holds = Holds()
        self.accounts = Accounts()
        self.verbose = verbose
        self.scheme = "https" if tls else "http"
        self.services = [
            KeyingService(read_policy(os.path.join(policy_dir, "ostrel_policy.xml"))),
            StatisticsService(read_policy(os.path.join(policy_dir, "ostrelstats_policy.xml"))),
            JsonApiService(),
            SignInFormService(),
        ]
        self._port = port
        # A socket already listening on 127.0.0.1 (handed over by whoever
        # started the service), served at the first start instead of a new one.
        self._listening_socket = listening_socket
        self._certificates = TestCertificates(certificate_host) if tls else None
        self._httpd = None
        self._thread = None
        # The connections being served, so that a stopped service drops them too.
        self._connections = set()
        self._connections_lock = threading.Lock()

    @property
    def port(self):
        return self._httpd.server_address[1] if self._httpd else self._port

    @property
    def listening(self):
        return self._httpd is not None

    @property
    def certificate_authority(self):
        return self._certificates.ca_certificate if self._certificates else None

    def start(self):
        self._listen()

    def _listen(self):
        if self._listening_socket is not None:
            self._httpd = _HttpServer(("127.0.0.1", self._port), _RequestHandler, self, bind_and_activate=False)
            self._httpd.socket.close()
            self._httpd.socket = self._listening_socket
            self._httpd.server_address = self._listening_socket.getsockname()
            self._listening_socket = None
        else:
            self._httpd = _HttpServer(("127.0.0.1", self._port), _RequestHandler, self)
        # Once chosen, the port stays the service's: a service that stops
        # listening comes back at the same address.
        self._port = self._httpd.server_address[1]
        if self._certificates:
            context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
            context.load_cert_chain(self._certificates.server_certificate, self._certificates.server_key)
            # The handshake runs on the connection's own thread (see _HttpServer).
            self._httpd.socket = context.wrap_socket(self._httpd.socket, server_side=True,
                                                     do_handshake_on_connect=False)
        self._thread = threading.Thread(target=self._httpd.serve_forever, name="standin-http", daemon=True)
        self._thread.start()

    def stop(self):
        self._close()
        if self._certificates:
            self._certificates.remove()
            self._certificates = None

    def set_listening(self, listening):
        """Stops listening as a stopped service does (its port refuses
        connections and the open ones are closed), or listens again on the
        same port; the journal, scripts and road are kept."""
        if listening and not self._httpd:
            self._listen()
        elif not listening:
            self._close()

    def _close(self):
        if self._httpd:
            self._httpd.shutdown()
            self._httpd.server_close()
            self._httpd = None
        with self._connections_lock:
            connections = list(self._connections)
        for connection in connections:
            try:
                connection.shutdown(socket.SHUT_RDWR)
            except OSError:
                pass

    @property
    def open_connections(self):
        """How many connections are being served now."""
        with self._connections_lock:
            return len(self._connections)

    def add_connection(self, connection):
        with self._connections_lock:
            self._connections.add(connection)

    def remove_connection(self, connection):
        with self._connections_lock:
            self._connections.discard(connection)

    def route(self, path):
        for service in self.services:
            if path in service.paths:
                return service
        return None

    def set_road(self, road):
        """Makes the keying service answer the download road from `road`."""
        for service in self.services:
            if isinstance(service, KeyingService):
                service.road = road

    def json_api(self):
        """The JSON API service (sign-in, sign-out, review feedback)."""
        return next(service for service in self.services if isinstance(service, JsonApiService))

    def reset(self):
        self.journal.clear()
        self.scripts.clear()
        self.holds.clear()
        for service in self.services:
            if hasattr(service, "reset"):
                service.reset()


class _HttpServer(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def __init__(self, address, handler, stand_in, bind_and_activate=True):
        self.stand_in = stand_in
        super().__init__(address, handler, bind_and_activate)

    def finish_request(self, request, client_address):
        self.stand_in.add_connection(request)
        try:
            self._serve_connection(request, client_address)
        finally:
            self.stand_in.remove_connection(request)

    def _serve_connection(self, request, client_address):
        request.settimeout(CONNECTION_TIMEOUT_SECONDS)
        # A reply goes out as a head and a body: without this the body waits
        # for the client's delayed acknowledgement of the head (some 40 ms).
        request.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
        if isinstance(request, ssl.SSLSocket):
            try:
                request.do_handshake()
            except (ssl.SSLError, OSError) as error:
                # A client that does not trust the certificate ends here.
                if self.stand_in.verbose:
                    print("test service: TLS handshake failed: %s" % error, file=sys.stderr)
                return
        super().finish_request(request, client_address)

    def handle_error(self, request, client_address):
        if self.stand_in.verbose:
            super().handle_error(request, client_address)


class _RequestHandler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    server_version = "QuorvikTestService/1.0"

    def do_POST(self):
        self._serve()

    do_GET = do_PUT = do_DELETE = do_POST

    def _serve(self):
        stand_in = self.server.stand_in
        exchange = Exchange(self)
        exchange.read_body()
        if not exchange.complete:
            # The client broke the request off before its end (a call
            # cancelled while it went out): no request was made, so nothing
            # is recorded, judged or answered.
            self.close_connection = True
            return
        stand_in.journal.record_request({
            "method": exchange.method,
            "path": exchange.path,
            "query": exchange.query,
            "headers": [[name, value] for name, value in self.headers.items()],
            "body": exchange.body.decode("utf-8", errors="replace"),
            "clientPort": exchange.client_port,
        })
        service = stand_in.route(exchange.path)
        if service is None:
            exchange.send_text(404, "The test service has nothing at %s" % exchange.path)
            return
        try:
            service.handle(exchange, stand_in)
        except (BrokenPipeError, ConnectionResetError, socket.timeout):
            self.close_connection = True
        except Exception as error:  # a fault of the stand-in itself must fail the test too
            stand_in.journal.record_violations("test service", ["failed on %s %s: %r" % (
                exchange.method, exchange.path, error)])
            self.close_connection = True
            raise

    def log_message(self, format, *args):
        if self.server.stand_in.verbose:
            super().log_message(format, *args)
