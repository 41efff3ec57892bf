"""SOAP 1.2 as the services speak it: checking a request (media type and
action, envelope, WS-Addressing 2004/08 headers, the WS-Security header the
policy asks for, the body's operation element) and writing replies.

Strict about what our client must send (the addressing and security headers,
the operation's action), but open to what SOAP 1.2 leaves to the sender: the
media type's charset and action parameters are optional, the envelope may be
in UTF-8 or UTF-16, header blocks may carry mustUnderstand as "1" or "true".
An envelope of another SOAP version gets a VersionMismatch fault, a mandatory
header block the service does not understand a MustUnderstand fault, as a
SOAP 1.2 node answers them; both count as violations too, since our client
must send neither."""
import codecs
import datetime
import re
import xml.etree.ElementTree as ElementTree
from xml.sax.saxutils import escape

SOAP12 = "http://www.w3.org/2003/05/soap-envelope"
SOAP11 = "http://schemas.xmlsoap.org/soap/envelope/"
ROLE_NEXT = SOAP12 + "/role/next"
ROLE_ULTIMATE_RECEIVER = SOAP12 + "/role/ultimateReceiver"
ADDRESSING = "http://schemas.xmlsoap.org/ws/2004/08/addressing"
ANONYMOUS = ADDRESSING + "/role/anonymous"
SECURITY = "http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-secext-1.0.xsd"
UTILITY = "http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-utility-1.0.xsd"
PASSWORD_TEXT = ("http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-username-token-profile-1.0"
                 "#PasswordText")
# How far a request's timestamp may lie in the future.
CLOCK_SKEW = datetime.timedelta(minutes=5)
# The header blocks the services process; a mandatory block of any other
# name is not understood.
UNDERSTOOD_HEADERS = {"{%s}%s" % (ADDRESSING, name)
                      for name in ("To", "From", "ReplyTo", "FaultTo", "Action", "MessageID", "RelatesTo")}
UNDERSTOOD_HEADERS.add("{%s}Security" % SECURITY)
SOAP11_CONTENT_TYPE = "text/xml; charset=utf-8"


class SoapRequest:
    """A request as read: the operation element, the credentials of its
    username token, and the problems found in it."""

    def __init__(self):
        self.operation = None  # the body element's local name
        self.operation_namespace = None
        self.element = None  # the body element
        self.username = None
        self.password = None
        self.action = None  # the wsa:Action header's text
        self.media_type_action = None  # the media type's action parameter, if it has one
        self.problems = []
        # (HTTP status, body, content type) of the fault a SOAP node answers
        # such a request with, where it is not the plain Sender fault.
        self.fault = None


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
    if re.search(rb"<!DOCTYPE", body, re.IGNORECASE):
        request.problems.append("a DOCTYPE in the request")
        return request
    kind, parameters = media_type(content_type or "")
    document = _decoded(body, parameters.get("charset"), request)
    if document is None:
        return request
    try:
        envelope = ElementTree.fromstring(document)
    except ElementTree.ParseError as error:
        request.problems.append("not well-formed XML (%s)" % error)
        return request
    if envelope.tag != "{%s}Envelope" % SOAP12:
        request.problems.append("the root %s is no SOAP 1.2 envelope" % envelope.tag)
        request.fault = version_mismatch_fault(envelope.tag == "{%s}Envelope" % SOAP11)
        return request
    if kind != "application/soap+xml":
        request.problems.append("media type %r is not application/soap+xml" % kind)
    request.media_type_action = parameters.get("action")

    header = _single(envelope, "{%s}Header" % SOAP12, "SOAP Header", request)
    content = _single(envelope, "{%s}Body" % SOAP12, "SOAP Body", request)
    if header is not None:
        not_understood = _mandatory_blocks_not_understood(header, request)
        if not_understood:
            request.problems.append("mandatory header blocks not understood: %s" % ", ".join(not_understood))
            request.fault = must_understand_fault(not_understood)
            return request
        _check_addressing(header, endpoint, request)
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


def _decoded(body, charset, request):
    """The body as the parser is to read it: bytes whose XML declaration or
    byte order mark says the encoding where the media type names no
    charset, else the text in that charset; None (and a problem) when the
    charset is unknown or the body is not in it."""
    if charset is None:
        return body
    try:
        return body.decode(codecs.lookup(charset).name)
    except LookupError:
        request.problems.append("the charset %r is unknown" % charset)
    except UnicodeDecodeError as error:
        request.problems.append("the body is not in its charset %r (%s)" % (charset, error))
    return None


def _is_true(value, name, request):
    """An xs:boolean attribute: "true" or "1", "false" or "0"."""
    text = value.strip()
    if text not in ("true", "1", "false", "0"):
        request.problems.append("%s=%r is no boolean" % (name, value))
    return text in ("true", "1")


def _mandatory_blocks_not_understood(header, request):
    """The names of the header blocks meant for this node (no role, or the
    roles next and ultimateReceiver) that must be understood and are not."""
    names = []
    for block in header:
        role = block.get("{%s}role" % SOAP12, ROLE_ULTIMATE_RECEIVER).strip()
        mandatory = _is_true(block.get("{%s}mustUnderstand" % SOAP12, "false"), "mustUnderstand", request)
        if mandatory and role in (ROLE_NEXT, ROLE_ULTIMATE_RECEIVER) and block.tag not in UNDERSTOOD_HEADERS:
            names.append(block.tag)
    return names


def _check_addressing(header, endpoint, request):
    """The addressing headers; the action is checked against the operation
    once it is known (see SoapService)."""
    def text(name):
        element = _single(header, "{%s}%s" % (ADDRESSING, name), "wsa:" + name, request)
        return None if element is None else (element.text or "").strip()

    to = text("To")
    if to is not None and to != endpoint:
        request.problems.append("wsa:To %r is not the address %r the request went to" % (to, endpoint))
    request.action = text("Action")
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

SOAP_CONTENT_TYPE = "application/soap+xml; charset=utf-8"


def envelope(body_content, header_content=""):
    header = "<soap:Header>%s</soap:Header>" % header_content if header_content else ""
    return ('<?xml version="1.0" encoding="utf-8"?>'
            '<soap:Envelope xmlns:soap="%s" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance"'
            ' xmlns:xsd="http://www.w3.org/2001/XMLSchema">%s<soap:Body>%s</soap:Body></soap:Envelope>'
            % (SOAP12, header, body_content)).encode("utf-8")


def response_element(operation, namespace, content):
    return '<%sResponse xmlns="%s">%s</%sResponse>' % (operation, namespace, content, operation)


def fault_envelope(code, reason, subcode=None, header=""):
    """A SOAP 1.2 fault; a reason of None leaves out the Reason text. A
    subcode is a (namespace, local name) pair; `header` is XML text of
    header blocks the fault carries."""
    reason_text = "" if reason is None else '<soap:Text xml:lang="en">%s</soap:Text>' % escape(reason)
    subcode_text = ("" if subcode is None else
                    '<soap:Subcode><soap:Value xmlns:sub="%s">sub:%s</soap:Value></soap:Subcode>' % subcode)
    return envelope('<soap:Fault><soap:Code><soap:Value>soap:%s</soap:Value>%s</soap:Code>'
                    '<soap:Reason>%s</soap:Reason></soap:Fault>' % (code, subcode_text, reason_text), header)


def _upgrade_header(prefix):
    """The Upgrade block a VersionMismatch fault names SOAP 1.2 in."""
    return ('<%s:Upgrade><%s:SupportedEnvelope qname="v:Envelope" xmlns:v="%s"/></%s:Upgrade>'
            % (prefix, prefix, SOAP12, prefix))


def version_mismatch_fault(soap11):
    """The reply to an envelope that is not SOAP 1.2: to a SOAP 1.1 envelope
    in SOAP 1.1's own form (which its sender can read), else in SOAP 1.2's;
    either names SOAP 1.2 in an Upgrade header block. HTTP 500."""
    reason = "The service speaks SOAP 1.2 only"
    if not soap11:
        return 500, fault_envelope("VersionMismatch", reason, header=_upgrade_header("soap")), SOAP_CONTENT_TYPE
    body = ('<?xml version="1.0" encoding="utf-8"?>'
            '<s11:Envelope xmlns:s11="%s" xmlns:soap="%s"><s11:Header>%s</s11:Header><s11:Body><s11:Fault>'
            '<faultcode>s11:VersionMismatch</faultcode><faultstring>%s</faultstring></s11:Fault></s11:Body>'
            '</s11:Envelope>' % (SOAP11, SOAP12, _upgrade_header("soap"), reason))
    return 500, body.encode("utf-8"), SOAP11_CONTENT_TYPE


def must_understand_fault(names):
    """A MustUnderstand fault naming each block not understood in a
    NotUnderstood header block. HTTP 500."""
    blocks = []
    for number, name in enumerate(names):
        namespace, local = re.match(r"^(?:\{([^}]*)\})?(.+)$", name).groups()
        declaration = ' xmlns:n%d="%s"' % (number, escape(namespace, {'"': "&quot;"})) if namespace else ""
        qname = "n%d:%s" % (number, local) if namespace else local
        blocks.append('<soap:NotUnderstood qname="%s"%s/>' % (qname, declaration))
    return (500, fault_envelope("MustUnderstand", "One or more mandatory header blocks were not understood",
                                header="".join(blocks)), SOAP_CONTENT_TYPE)


def failed_authentication_fault():
    """The answer to a username token of no known account: a Sender fault
    with WS-Security's FailedAuthentication subcode, HTTP 401."""
    return (401, fault_envelope("Sender", "The security token could not be authenticated or authorized",
                                (SECURITY, "FailedAuthentication")), SOAP_CONTENT_TYPE)
