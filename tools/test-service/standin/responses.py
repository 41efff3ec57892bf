"""Reading a request's body and writing replies, well-formed or broken on
purpose: the scripted behaviours a test can ask for (see BEHAVIOURS)."""
import base64
import gzip
import time
import urllib.parse

from standin.soap import SOAP_CONTENT_TYPE
# The client's cap on a reply body.
CLIENT_REPLY_CAP = 64 * 1024 * 1024
# How long a held request waits for its release: the connection's idle limit.
HOLD_LIMIT_SECONDS = 60


class Exchange:
    """One request as the services see it, and the means to answer it."""

    def __init__(self, handler):
        self._handler = handler
        url = urllib.parse.urlsplit(handler.path)
        self.method = handler.command
        self.path = url.path
        self.query = urllib.parse.parse_qs(url.query)
        self.headers = handler.headers
        self.raw_query = url.query
        self.client_port = handler.client_address[1]
        self.body = b""
        # False when the client hung up before its body was complete.
        self.complete = True

    def header(self, name, default=None):
        return self.headers.get(name, default)

    def read_body(self):
        """Reads the body framed by Content-Length or by chunked coding;
        notes whether the client hung up before its end."""
        if "chunked" in self.header("Transfer-Encoding", "").lower():
            self.body = self._read_chunked()
        else:
            length = int(self.header("Content-Length", "0") or "0")
            self.body = self._handler.rfile.read(length) if length > 0 else b""
            self.complete = len(self.body) == max(length, 0)
        return self.body

    def _read_chunked(self):
        stream = self._handler.rfile
        pieces = []
        while True:
            line = stream.readline()
            if not line:
                self.complete = False
                return b"".join(pieces)
            size = int(line.split(b";", 1)[0].strip() or b"0", 16)
            if size == 0:
                while stream.readline() not in (b"\r\n", b"\n", b""):
                    pass  # trailers
                return b"".join(pieces)
            pieces.append(stream.read(size))
            stream.readline()

    # -- answering

    def send_head(self, status, headers):
        self._handler.send_response(status)
        for name, value in headers:
            self._handler.send_header(name, value)
        self._handler.end_headers()

    def send(self, status, body=b"", content_type=None, headers=()):
        head = list(headers)
        if content_type:
            head.append(("Content-Type", content_type))
        head.append(("Content-Length", str(len(body))))
        self.send_head(status, head)
        self.write(body)

    def send_text(self, status, text):
        self.send(status, text.encode("utf-8"), "text/plain; charset=utf-8")

    def write(self, data):
        self._handler.wfile.write(data)
        self._handler.wfile.flush()

    def write_chunk(self, data):
        self.write(b"%x\r\n%s\r\n" % (len(data), data))

    def close(self):
        """Ends the connection after this reply (or instead of one)."""
        self._handler.close_connection = True

    def wait_for_hang_up(self):
        """Holds the connection, answering nothing, until the client closes
        it, the service stops or the connection's idle limit passes."""
        try:
            while self._handler.rfile.read(1):
                pass
        except OSError:
            pass
        self.close()

    def wait_for_release(self, operation, timeout):
        """True once the test released `operation` (see scripts.Holds)."""
        return self._handler.server.stand_in.holds.wait(operation, timeout)


# ---- scripted behaviours ----------------------------------------------------
#
# Each takes the exchange, the script (its parameters) and the SOAP context of
# the request (canned reply and envelope builders; see services/soap_service).

def _reply(exchange, body, content_type):
    exchange.send(200, body, content_type)


def fault(exchange, script, soap):
    """A SOAP fault: "status" (500), "code" ("Receiver"), "reason" (null: none)."""
    body = soap.fault_envelope(script.get("code", "Receiver"), script.get("reason", "The service failed"))
    exchange.send(script.get("status", 500), body, SOAP_CONTENT_TYPE)


def unauthorized(exchange, script, soap):
    exchange.send(401, b"<html><body><h1>401 Unauthorized</h1></body></html>", "text/html; charset=utf-8")


def unauthorized_empty(exchange, script, soap):
    exchange.send(401)


def accepted_empty(exchange, script, soap):
    exchange.send(202)


def empty(exchange, script, soap):
    exchange.send(200, b"", SOAP_CONTENT_TYPE)


def no_content_type(exchange, script, soap):
    _reply(exchange, soap.canned(), None)


def delay(exchange, script, soap):
    """The canned reply after "milliseconds" of silence."""
    time.sleep(script.get("milliseconds", 3000) / 1000.0)
    _reply(exchange, soap.canned(), soap.content_type)


def stall(exchange, script, soap):
    """No reply for as long as the client waits: the request is held until
    the client gives up. A client's idle timeout ends it however slowly the
    client runs, where a late reply could still beat a client held up."""
    exchange.wait_for_hang_up()


def hold(exchange, script, soap):
    """The canned reply once the test releases the script's operation; a
    hold never released ends without a reply when the connection's idle
    limit passes, as a stalled reply does."""
    if exchange.wait_for_release(script.get("operation", "*"), HOLD_LIMIT_SECONDS):
        _reply(exchange, soap.canned(), soap.content_type)
    else:
        exchange.close()


def trickle(exchange, script, soap):
    """The canned reply in "pieces" parts with "milliseconds" between them."""
    body = soap.canned()
    pieces = max(1, script.get("pieces", 5))
    size = -(-len(body) // pieces)
    exchange.send_head(200, [("Content-Type", soap.content_type), ("Content-Length", str(len(body)))])
    for start in range(0, len(body), size):
        exchange.write(body[start:start + size])
        time.sleep(script.get("milliseconds", 400) / 1000.0)


def truncated(exchange, script, soap):
    """Announces the whole canned reply, sends half of it, hangs up."""
    body = soap.canned()
    exchange.send_head(200, [("Content-Type", soap.content_type), ("Content-Length", str(len(body)))])
    exchange.write(body[:len(body) // 2])
    exchange.close()


def oversized_declared(exchange, script, soap):
    """Announces a body one byte over the client's cap."""
    exchange.send_head(200, [("Content-Type", soap.content_type),
                             ("Content-Length", str(script.get("bytes", CLIENT_REPLY_CAP + 1)))])
    exchange.write(b"<" * 1024)
    exchange.close()


def oversized_streamed(exchange, script, soap):
    """Streams, chunked and so without a declared length, more than the cap."""
    exchange.send_head(200, [("Content-Type", soap.content_type), ("Transfer-Encoding", "chunked")])
    block = b" " * (1024 * 1024)
    remaining = script.get("bytes", CLIENT_REPLY_CAP + 1)
    try:
        while remaining > 0:
            piece = block[:remaining]
            exchange.write_chunk(piece)
            remaining -= len(piece)
        exchange.write(b"0\r\n\r\n")
    except (BrokenPipeError, ConnectionResetError):
        pass
    exchange.close()


def chunked(exchange, script, soap):
    body = soap.canned()
    exchange.send_head(200, [("Content-Type", soap.content_type), ("Transfer-Encoding", "chunked")])
    third = -(-len(body) // 3)
    for start in range(0, len(body), third):
        exchange.write_chunk(body[start:start + third])
    exchange.write(b"0\r\n\r\n")


def gzipped(exchange, script, soap):
    exchange.send(200, gzip.compress(soap.canned()), soap.content_type, [("Content-Encoding", "gzip")])


def result(exchange, script, soap):
    """The operation's response element holding "content" (XML text)."""
    _reply(exchange, soap.response_envelope(script.get("content", "")), SOAP_CONTENT_TYPE)


def body(exchange, script, soap):
    """An envelope whose body holds "content" (XML text)."""
    _reply(exchange, soap.body_envelope(script.get("content", "")), SOAP_CONTENT_TYPE)


def raw(exchange, script, soap):
    """Exactly "status", "headers" (name to value) and "body" (text), or
    "bodyBase64" for bytes that are no text."""
    headers = list(script.get("headers", {}).items())
    if "bodyBase64" in script:
        data = base64.b64decode(script["bodyBase64"])
    else:
        data = script.get("body", "").encode("utf-8")
    exchange.send_head(script.get("status", 200), headers + [("Content-Length", str(len(data)))])
    exchange.write(data)


def head(exchange, script, soap):
    """The status line and header lines "lines" exactly as given, however
    malformed, then the canned reply's type, length and body; the connection
    closes after it."""
    body = soap.canned()
    lines = [line.encode("latin-1") for line in script.get("lines", ["HTTP/1.1 200 OK"])]
    lines += [b"Content-Type: " + soap.content_type.encode("latin-1"), b"Content-Length: %d" % len(body)]
    exchange.write(b"".join(line + b"\r\n" for line in lines) + b"\r\n" + body)
    exchange.close()


def hang_up(exchange, script, soap):
    """No reply at all: the connection is closed."""
    exchange.close()


def garbage(exchange, script, soap):
    """Bytes that are no HTTP response."""
    exchange.write(b"This is not an HTTP response.\r\n\r\n")
    exchange.close()


BEHAVIOURS = {
    "fault": fault,
    "unauthorized": unauthorized,
    "unauthorized-empty": unauthorized_empty,
    "accepted-empty": accepted_empty,
    "empty": empty,
    "no-content-type": no_content_type,
    "delay": delay,
    "stall": stall,
    "hold": hold,
    "trickle": trickle,
    "truncated": truncated,
    "oversized-declared": oversized_declared,
    "oversized-streamed": oversized_streamed,
    "chunked": chunked,
    "gzip": gzipped,
    "result": result,
    "body": body,
    "raw": raw,
    "head": head,
    "hang-up": hang_up,
    "garbage": garbage,
}
