#!/usr/bin/env python3
"""Checks a captured SOAP request independently of the engine that wrote it.

Usage: check_soap_request.py ENVELOPE_FILE CONTENT_TYPE TO ACTION BODY_QNAME (--security|--no-security)

ENVELOPE_FILE holds the request body bytes, CONTENT_TYPE the HTTP Content-Type
it was sent with, TO the endpoint address, ACTION the expected SOAP and
addressing action, BODY_QNAME the body's first element as {namespace}name.
Exits 0 when the request is as expected, 1 with one line per problem.
"""
import re
import sys
import xml.etree.ElementTree as ET

SOAP12 = "http://www.w3.org/2003/05/soap-envelope"
WSA = "http://schemas.xmlsoap.org/ws/2004/08/addressing"
ANONYMOUS = WSA + "/role/anonymous"
WSSE = "http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-secext-1.0.xsd"
WSU = "http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-utility-1.0.xsd"
PASSWORD_TEXT = ("http://docs.oasis-open.org/wss/2004/01/"
                 "oasis-200401-wss-username-token-profile-1.0#PasswordText")
UTC_TIME = re.compile(r"^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d(\.\d+)?Z$")
UUID_URN = re.compile(r"^urn:uuid:[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$")


def q(namespace, name):
    return "{%s}%s" % (namespace, name)


def main(argv):
    if len(argv) != 7 or argv[6] not in ("--security", "--no-security"):
        print(__doc__)
        return 2
    path, content_type, to, action, body_qname, security = argv[1:]
    problems = []

    media = [part.strip() for part in content_type.split(";")]
    if media[0] != "application/soap+xml":
        problems.append("media type is %r, not application/soap+xml" % media[0])
    params = dict(p.split("=", 1) for p in media[1:] if "=" in p)
    if params.get("charset", "").upper() != "UTF-8":
        problems.append("charset parameter is not UTF-8")
    if params.get("action") != '"%s"' % action:
        problems.append("action parameter is %r, expected %r" % (params.get("action"), action))

    with open(path, "rb") as handle:
        root = ET.fromstring(handle.read())
    if root.tag != q(SOAP12, "Envelope"):
        problems.append("root is %s, not the SOAP 1.2 Envelope" % root.tag)
    children = list(root)
    if [c.tag for c in children] != [q(SOAP12, "Header"), q(SOAP12, "Body")]:
        problems.append("Envelope children are %s" % [c.tag for c in children])
        return report(problems)
    header, body = children

    expected = [q(WSA, "To"), q(WSA, "Action"), q(WSA, "ReplyTo"), q(WSA, "MessageID")]
    if security == "--security":
        expected.insert(0, q(WSSE, "Security"))
    tags = [c.tag for c in header]
    if tags != expected:
        problems.append("header blocks are %s, expected %s" % (tags, expected))
        return report(problems)

    blocks = {c.tag: c for c in header}
    if blocks[q(WSA, "To")].text != to:
        problems.append("wsa:To is %r" % blocks[q(WSA, "To")].text)
    if blocks[q(WSA, "Action")].text != action:
        problems.append("wsa:Action is %r" % blocks[q(WSA, "Action")].text)
    address = blocks[q(WSA, "ReplyTo")].find(q(WSA, "Address"))
    if address is None or address.text != ANONYMOUS:
        problems.append("wsa:ReplyTo is not the anonymous address")
    if not UUID_URN.match(blocks[q(WSA, "MessageID")].text or ""):
        problems.append("wsa:MessageID is not a urn:uuid")

    if security == "--security":
        check_security(blocks[q(WSSE, "Security")], problems)

    content = list(body)
    if len(content) != 1 or content[0].tag != body_qname:
        problems.append("body holds %s, expected one %s" % ([c.tag for c in content], body_qname))
    return report(problems)


def check_security(block, problems):
    if block.get(q(SOAP12, "mustUnderstand")) not in ("true", "1"):
        problems.append("wsse:Security is not mustUnderstand")
    if [c.tag for c in block] != [q(WSU, "Timestamp"), q(WSSE, "UsernameToken")]:
        problems.append("wsse:Security holds %s" % [c.tag for c in block])
        return
    timestamp, token = list(block)
    created = timestamp.findtext(q(WSU, "Created")) or ""
    expires = timestamp.findtext(q(WSU, "Expires")) or ""
    if not (UTC_TIME.match(created) and UTC_TIME.match(expires) and created < expires):
        problems.append("timestamp %r .. %r is not a UTC interval" % (created, expires))
    if not token.findtext(q(WSSE, "Username")):
        problems.append("username token has no Username")
    password = token.find(q(WSSE, "Password"))
    if password is None or password.get("Type") != PASSWORD_TEXT or not password.text:
        problems.append("username token has no text Password")


def report(problems):
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
