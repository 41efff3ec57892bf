"""What a client WS-Policy file asks a request to carry, read from the same
policy files the client ships, so the stand-in checks our requests against
our own policies rather than against a copy of their rules."""
import xml.etree.ElementTree as ElementTree

SECURITY_POLICY = "http://schemas.xmlsoap.org/ws/2005/07/securitypolicy"


class Policy:
    def __init__(self, include_timestamp=False, requires_username_token=False):
        self.include_timestamp = include_timestamp
        self.requires_username_token = requires_username_token

    @property
    def requires_security_header(self):
        return self.include_timestamp or self.requires_username_token


def read_policy(path):
    root = ElementTree.parse(path).getroot()
    return Policy(include_timestamp=root.find(".//{%s}IncludeTimestamp" % SECURITY_POLICY) is not None,
                  requires_username_token=root.find(".//{%s}UsernameToken" % SECURITY_POLICY) is not None)
