#!/usr/bin/env python3
"""A local stand-in for the programme's services, for integration tests.

Serves the keying and statistics SOAP services on 127.0.0.1 (plain HTTP, or
HTTPS with a certificate made at start by the openssl command) from canned
data, checks every request it receives, and lets the test that started it
script behaviours. Python 3 standard library only.

Usage:
  test_service.py [--port N | --listen-fd FD] [--tls] [--certificate-host NAME] [--policy-dir DIR] [--demo]
                  [--verbose]

With --listen-fd it serves on a socket its starter already made to listen on
127.0.0.1 and handed down as file descriptor FD, so the starter knows the
address at once and can start a client beside it: requests that arrive
while the service gets ready wait in the socket's queue.

Once listening, it prints one JSON line on standard output:
  {"event": "ready", "port": N, "scheme": "http"|"https", "ca": "<PEM file or null>"}
(with --demo also "demo": the user, password, project and sets of the
demonstration data, which it also prints on standard error)
then reads commands, one JSON object a line, on standard input and answers
each with one JSON line (see standin/control.py). It stops at the command
"quit" or when standard input ends, so it never outlives its test.
"""
import argparse
import os
import socket
import sys

# Tests run it from the source tree: leave no compiled files there.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from standin.control import ControlChannel  # noqa: E402
from standin.demo import DemoData  # noqa: E402
from standin.server import StandInServer  # noqa: E402


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--port", type=int, default=0, help="port on 127.0.0.1 (0: a free one)")
    parser.add_argument("--listen-fd", type=int, default=None,
                        help="serve on this inherited socket, listening on 127.0.0.1 (--port is then ignored)")
    parser.add_argument("--tls", action="store_true", help="serve HTTPS with a certificate made now")
    parser.add_argument("--certificate-host", default="127.0.0.1",
                        help="the name or address the server certificate is made for")
    parser.add_argument("--policy-dir", default=os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                                             "..", "..", "resources"),
                        help="folder of the clients' WS-Policy files")
    parser.add_argument("--demo", action="store_true",
                        help="serve generated demonstration data to one user with a password made now")
    parser.add_argument("--verbose", action="store_true", help="log every request on standard error")
    arguments = parser.parse_args(argv)
    listening = None
    if arguments.listen_fd is not None:
        listening = _inherited_listening_socket(arguments.listen_fd)
        if listening is None:
            parser.error("--listen-fd %d is no TCP socket listening on 127.0.0.1" % arguments.listen_fd)

    server = StandInServer(port=arguments.port, tls=arguments.tls, certificate_host=arguments.certificate_host,
                           policy_dir=arguments.policy_dir, verbose=arguments.verbose, listening_socket=listening)
    demo = DemoData() if arguments.demo else None
    try:
        ready = {}
        if demo:
            demo.apply(server)
            ready["demo"] = demo.summary()
        server.start()
        if demo:
            _print_demo(server, demo, sys.stderr)
        ControlChannel(server, sys.stdin, sys.stdout, ready).run()
    finally:
        server.stop()
        if demo:
            demo.remove()
    return 0


def _inherited_listening_socket(fd):
    """The socket of `fd` when it is a TCP socket listening on 127.0.0.1
    (never another address: the service answers this machine alone)."""
    try:
        listening = socket.socket(fileno=fd)
    except OSError:
        return None
    try:
        if (listening.family == socket.AF_INET and listening.type == socket.SOCK_STREAM
                and listening.getsockname()[0] == "127.0.0.1"
                and listening.getsockopt(socket.SOL_SOCKET, socket.SO_ACCEPTCONN)):
            return listening
    except OSError:
        pass
    listening.detach()
    return None


def _print_demo(server, demo, out):
    summary = demo.summary()
    base = "%s://127.0.0.1:%d" % (server.scheme, server.port)
    print("Demonstration service at %s" % base, file=out)
    print("  keying service:     %s/ostrelwebservice/ostrelwebservice.asmx" % base, file=out)
    print("  statistics service: %s/ostrelstatswebservice/ostrelstatswebservice.asmx" % base, file=out)
    print("  user: %s   password: %s" % (summary["user"], summary["password"]), file=out)
    print("  project %s, %s" % (summary["projectName"], ", ".join(
        "%s (%d pages)" % (s["batchName"], len(s["pages"])) for s in summary["sets"])), file=out)
    print("  page images: %s" % summary["images"], file=out)
    out.flush()


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
