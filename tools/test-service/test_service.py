#!/usr/bin/env python3
"""A local stand-in for the programme's services, for integration tests.

Serves the keying and statistics SOAP services on 127.0.0.1 (plain HTTP, or
HTTPS with a certificate made at start by the openssl command) from canned
data, checks every request it receives, and lets the test that started it
script behaviours. Python 3 standard library only.

Usage:
  test_service.py [--port N] [--tls] [--certificate-host NAME] [--policy-dir DIR] [--verbose]

Once listening, it prints one JSON line on standard output:
  {"event": "ready", "port": N, "scheme": "http"|"https", "ca": "<PEM file or null>"}
then reads commands, one JSON object a line, on standard input and answers
each with one JSON line (see standin/control.py). It stops at the command
"quit" or when standard input ends, so it never outlives its test.
"""
import argparse
import os
import sys

# Tests run it from the source tree: leave no compiled files there.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from standin.control import ControlChannel  # noqa: E402
from standin.server import StandInServer  # noqa: E402


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--port", type=int, default=0, help="port on 127.0.0.1 (0: a free one)")
    parser.add_argument("--tls", action="store_true", help="serve HTTPS with a certificate made now")
    parser.add_argument("--certificate-host", default="127.0.0.1",
                        help="the name or address the server certificate is made for")
    parser.add_argument("--policy-dir", default=os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                                             "..", "..", "resources"),
                        help="folder of the clients' WS-Policy files")
    parser.add_argument("--verbose", action="store_true", help="log every request on standard error")
    arguments = parser.parse_args(argv)

    server = StandInServer(port=arguments.port, tls=arguments.tls, certificate_host=arguments.certificate_host,
                           policy_dir=arguments.policy_dir, verbose=arguments.verbose)
    try:
        server.start()
        ControlChannel(server, sys.stdin, sys.stdout).run()
    finally:
        server.stop()
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
