"""SOAP 1.2 as the services speak it: checking a request (media type and
action, envelope, WS-Addressing 2004/08 headers, the WS-Security header the
policy asks for, the body's operation element) and writing replies."""
import datetime
import re
import xml.etree.ElementTree as ElementTree
from xml.sax.saxutils import escape

SOAP12 = "http://www.w3.org/2003/05/soap-envelope"
ADDRESSING = "http://schemas.xmlsoap.org/ws/2004/08/addressing"
ANONYMOUS = ADDRESSING + "/role/anonymous"
SECURITY = "http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-secext-1.0.xsd"
UTILITY = "http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-utility-1.0.xsd"
PASSWORD_TEXT = ("http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-username-token-profile-1.0"
                 "#PasswordText")
# How far a request's timestamp may lie in the future.
CLOCK_SKEW = datetime.timedelta(minutes=5)


class SoapRequest:
    """A request as read: the operation element, the credentials of its
    username token, and the problems found in it."""

    def __init__(self):
        self.operation = None  # the body element's local name
        self.operation_namespace = None
        self.element = None  # the body element
        self.username = None
        self.password = None
        self.problems = []


def media_type(content_type):
    """('application/soap+xml', {'charset': 'utf-8', 'action': '...'})"""
    parts = content_type.split(";")
    parameters = {}
    for part in parts[1:]:
        name, _, value = part.strip().partition("=")
        value = value.strip()
        if len(value) >= 2 and value[0] == value[-1] == '"':
            value = value[1:-1]
        parameters[name.strip().lower()] = value
    return parts[0].strip().lower(), parameters


def _timestamp(text):
    try:
        return datetime.datetime.fromisoformat(text.replace("Z", "+00:00"))
    except (ValueError, AttributeError):
        return None


def _single(parent, tag, name, request):
    found = parent.findall(tag)
    if len(found) != 1:
        request.problems.append("%s %s" % ("no" if not found else "more than one", name))
        return None
    return found[0]


def read_request(content_type, body, endpoint, policy):
    """Checks one request to `endpoint` (the address it was sent to)."""
    request = SoapRequest()
    kind, parameters = media_type(content_type or "")
    if kind != "application/soap+xml":
        request.problems.append("media type %r is not application/soap+xml" % kind)
    if parameters.get("charset", "").lower() != "utf-8":
        request.problems.append("no UTF-8 charset parameter")
    action = parameters.get("action")
    if not action:
        request.problems.append("no action parameter in the media type")
    if re.search(rb"<!DOCTYPE", body, re.IGNORECASE):
        request.problems.append("a DOCTYPE in the request")
        return request
    try:
        envelope = ElementTree.fromstring(body)
    except ElementTree.ParseError as error:
        request.problems.append("not well-formed XML (%s)" % error)
        return request
    if envelope.tag != "{%s}Envelope" % SOAP12:
        request.problems.append("the root %s is no SOAP 1.2 envelope" % envelope.tag)
        return request

    header = _single(envelope, "{%s}Header" % SOAP12, "SOAP Header", request)
    content = _single(envelope, "{%s}Body" % SOAP12, "SOAP Body", request)
    if header is not None:
        _check_addressing(header, action, endpoint, request)
        _check_security(header, policy, request)
    if content is not None:
        elements = list(content)
        if len(elements) != 1:
            request.problems.append("the body holds %d elements, not one" % len(elements))
        else:
            match = re.match(r"^\{([^}]*)\}(.+)$", elements[0].tag)
            if not match:
                request.problems.append("the body's element %s has no namespace" % elements[0].tag)
            else:
                request.operation_namespace, request.operation = match.group(1), match.group(2)
                request.element = elements[0]
    return request


def _check_addressing(header, action, endpoint, request):
    def text(name):
        element = _single(header, "{%s}%s" % (ADDRESSING, name), "wsa:" + name, request)
        return None if element is None else (element.text or "")

    to = text("To")
    if to is not None and to != endpoint:
        request.problems.append("wsa:To %r is not the address %r the request went to" % (to, endpoint))
    wsa_action = text("Action")
    if wsa_action is not None and action and wsa_action != action:
        request.problems.append("wsa:Action %r differs from the SOAP action %r" % (wsa_action, action))
    message_id = text("MessageID")
    if message_id is not None and not message_id.startswith("urn:uuid:"):
        request.problems.append("wsa:MessageID %r is no urn:uuid" % message_id)
    reply_to = _single(header, "{%s}ReplyTo" % ADDRESSING, "wsa:ReplyTo", request)
    if reply_to is not None:
        address = reply_to.find("{%s}Address" % ADDRESSING)
        if address is None or address.text != ANONYMOUS:
            request.problems.append("wsa:ReplyTo is not the anonymous address")


def _check_security(header, policy, request):
    security = header.findall("{%s}Security" % SECURITY)
    if not policy.requires_security_header:
        if security:
            request.problems.append("a wsse:Security header that the service's policy does not ask for")
        return
    if len(security) != 1:
        request.problems.append("no wsse:Security header" if not security else "more than one wsse:Security header")
        return
    security = security[0]
    if policy.include_timestamp:
        _check_timestamp(security, request)
    if policy.requires_username_token:
        token = _single(security, "{%s}UsernameToken" % SECURITY, "wsse:UsernameToken", request)
        if token is None:
            return
        username = token.find("{%s}Username" % SECURITY)
        password = token.find("{%s}Password" % SECURITY)
        if username is None or password is None:
            request.problems.append("the username token lacks its user name or password")
            return
        if password.get("Type") != PASSWORD_TEXT:
            request.problems.append("the password is not of the type PasswordText")
        request.username, request.password = username.text or "", password.text or ""


def _check_timestamp(security, request):
    timestamp = _single(security, "{%s}Timestamp" % UTILITY, "wsu:Timestamp", request)
    if timestamp is None:
        return
    created = _timestamp(timestamp.findtext("{%s}Created" % UTILITY))
    expires = _timestamp(timestamp.findtext("{%s}Expires" % UTILITY))
    now = datetime.datetime.now(datetime.timezone.utc)
    if created is None or expires is None or created.tzinfo is None or expires.tzinfo is None:
        request.problems.append("the timestamp's Created or Expires is no UTC date-time")
    elif created > now + CLOCK_SKEW or expires <= now or expires <= created:
        request.problems.append("the timestamp is not valid now")


# ---- replies ------------------------------------------------------------------

def envelope(body_content):
    return ('<?xml version="1.0" encoding="utf-8"?>'
            '<soap:Envelope xmlns:soap="%s" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance"'
            ' xmlns:xsd="http://www.w3.org/2001/XMLSchema"><soap:Body>%s</soap:Body></soap:Envelope>'
            % (SOAP12, body_content)).encode("utf-8")


def response_element(operation, namespace, content):
    return '<%sResponse xmlns="%s">%s</%sResponse>' % (operation, namespace, content, operation)


def fault_envelope(code, reason):
    """A SOAP 1.2 fault; a reason of None leaves out the Reason text."""
    reason_text = "" if reason is None else '<soap:Text xml:lang="en">%s</soap:Text>' % escape(reason)
    return envelope('<soap:Fault><soap:Code><soap:Value>soap:%s</soap:Value></soap:Code>'
                    '<soap:Reason>%s</soap:Reason></soap:Fault>' % (code, reason_text))
