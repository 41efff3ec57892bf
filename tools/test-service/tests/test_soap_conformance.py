"""The stand-in answers as a SOAP 1.2 server would: it accepts what SOAP 1.2
leaves to the sender, stays strict about what our client must send (the
addressing and security headers, the operation's action), and answers a
foreign envelope version, a mandatory header block it does not understand
and a bad password with the faults SOAP 1.2 and WS-Security give them.

Each test sends one request to a stand-in running in this process and
reads the status, the media type and the fault of the reply."""
import datetime
import http.client
import os
import sys
import unittest
import xml.etree.ElementTree as ElementTree

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))

from standin import soap  # noqa: E402
from standin.server import StandInServer  # noqa: E402

POLICY_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "resources")
KEYING_PATH = "/ostrelwebservice/ostrelwebservice.asmx"
KEYING = "http://localhost/OstrelWebService"
ACTION = KEYING + "/GetCountryCode"
SOAP11_ENVELOPE = "http://schemas.xmlsoap.org/soap/envelope/"
CUSTOM = "urn:example:custom"


def request_envelope(endpoint, action=ACTION, password="test-token", extra_header="", envelope_namespace=soap.SOAP12,
                     addressing_attributes="", security=True):
    """A GetCountryCode request as our client writes it; the arguments
    change one thing a test is about."""
    now = datetime.datetime.now(datetime.timezone.utc)
    stamp = "%Y-%m-%dT%H:%M:%SZ"
    security_header = (
        '<wsse:Security xmlns:wsse="%s" xmlns:wsu="%s" soap:mustUnderstand="true">'
        '<wsu:Timestamp><wsu:Created>%s</wsu:Created><wsu:Expires>%s</wsu:Expires></wsu:Timestamp>'
        '<wsse:UsernameToken><wsse:Username>tester</wsse:Username>'
        '<wsse:Password Type="%s">%s</wsse:Password></wsse:UsernameToken></wsse:Security>'
        % (soap.SECURITY, soap.UTILITY, now.strftime(stamp), (now + datetime.timedelta(minutes=5)).strftime(stamp),
           soap.PASSWORD_TEXT, password)) if security else ""
    action_header = "<wsa:Action%s>%s</wsa:Action>" % (addressing_attributes, action) if action is not None else ""
    return ('<?xml version="1.0" encoding="utf-8"?>'
            '<soap:Envelope xmlns:soap="%s" xmlns:wsa="%s"><soap:Header>'
            '<wsa:To%s>%s</wsa:To>%s<wsa:MessageID>urn:uuid:6b29fc40-ca47-1067-b31d-00dd010662da</wsa:MessageID>'
            '<wsa:ReplyTo><wsa:Address>%s</wsa:Address></wsa:ReplyTo>%s%s</soap:Header>'
            '<soap:Body><GetCountryCode xmlns="%s"/></soap:Body></soap:Envelope>'
            % (envelope_namespace, soap.ADDRESSING, addressing_attributes, endpoint, action_header, soap.ANONYMOUS,
               security_header, extra_header, KEYING))


class Reply:
    def __init__(self, response):
        self.status = response.status
        self.content_type = response.getheader("Content-Type", "")
        self.body = response.read()

    def document(self):
        return ElementTree.fromstring(self.body)

    def fault_code(self):
        """The SOAP 1.2 fault's Code Value, with its prefix resolved."""
        value = self.document().find(".//{%s}Fault/{%s}Code/{%s}Value" % ((soap.SOAP12,) * 3))
        return None if value is None else value.text


class StandInTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.server = StandInServer(policy_dir=POLICY_DIR)
        cls.server.start()
        cls.endpoint = "http://127.0.0.1:%d%s" % (cls.server.port, KEYING_PATH)

    @classmethod
    def tearDownClass(cls):
        cls.server.stop()

    def setUp(self):
        self.server.reset()

    def post(self, body, content_type="application/soap+xml; charset=utf-8; action=\"%s\"" % ACTION):
        if isinstance(body, str):
            body = body.encode("utf-8")
        connection = http.client.HTTPConnection("127.0.0.1", self.server.port, timeout=10)
        try:
            connection.request("POST", KEYING_PATH, body, {"Content-Type": content_type} if content_type else {})
            return Reply(connection.getresponse())
        finally:
            connection.close()

    def assertAnswered(self, reply):
        self.assertEqual(self.server.journal.violations(), [])
        self.assertEqual(reply.status, 200, reply.body)
        self.assertIn(b"<GetCountryCodeResult>US</GetCountryCodeResult>", reply.body)

    def assertRefusedAsSender(self, reply, problem):
        self.assertEqual(reply.status, 400, reply.body)
        self.assertEqual(reply.fault_code(), "soap:Sender")
        self.assertTrue(any(problem in violation for violation in self.server.journal.violations()),
                        self.server.journal.violations())


class SenderChoices(StandInTest):
    """What SOAP 1.2 lets a sender choose is answered, not refused."""

    def test_media_types_with_or_without_their_optional_parameters(self):
        cases = {
            "our client's form": 'application/soap+xml; charset=utf-8; action="%s"' % ACTION,
            "no action parameter": "application/soap+xml; charset=utf-8",
            "no charset parameter": 'application/soap+xml; action="%s"' % ACTION,
            "neither parameter": "application/soap+xml",
            "an unquoted action": "application/soap+xml;charset=utf-8;action=%s" % ACTION,
            "names and charset in capitals": 'Application/SOAP+XML; CHARSET=UTF-8; Action="%s"' % ACTION,
        }
        for name, content_type in cases.items():
            with self.subTest(name):
                self.server.reset()
                self.assertAnswered(self.post(request_envelope(self.endpoint), content_type))

    def test_an_envelope_in_utf16_named_by_charset_or_by_its_byte_order_mark(self):
        text = request_envelope(self.endpoint).replace('encoding="utf-8"', 'encoding="utf-16"')
        self.assertAnswered(self.post(text.encode("utf-16"), "application/soap+xml; charset=utf-16"))
        self.server.reset()
        self.assertAnswered(self.post(text.encode("utf-16"), "application/soap+xml"))

    def test_must_understand_written_either_way_on_blocks_the_service_understands(self):
        for value in ("1", "true", " true "):
            with self.subTest(value):
                self.server.reset()
                attributes = ' soap:mustUnderstand="%s"' % value
                self.assertAnswered(self.post(request_envelope(self.endpoint, addressing_attributes=attributes)))

    def test_unknown_header_blocks_that_need_no_understanding_are_ignored(self):
        cases = {
            "without mustUnderstand": '<c:Trace xmlns:c="%s">1</c:Trace>' % CUSTOM,
            "mustUnderstand false": '<c:Trace xmlns:c="%s" soap:mustUnderstand="false">1</c:Trace>' % CUSTOM,
            "mustUnderstand 0": '<c:Trace xmlns:c="%s" soap:mustUnderstand="0">1</c:Trace>' % CUSTOM,
            "for no node": '<c:Trace xmlns:c="%s" soap:mustUnderstand="true" soap:role="%s/role/none">1</c:Trace>'
                           % (CUSTOM, soap.SOAP12),
            "for another role": '<c:Trace xmlns:c="%s" soap:mustUnderstand="true" soap:role="urn:example:auditor">'
                                '1</c:Trace>' % CUSTOM,
        }
        for name, block in cases.items():
            with self.subTest(name):
                self.server.reset()
                self.assertAnswered(self.post(request_envelope(self.endpoint, extra_header=block)))


class WhatOurClientMustSend(StandInTest):
    """Still refused, with a Sender fault and a violation."""

    def test_the_addressing_action_is_required_even_without_a_media_type_action(self):
        self.assertRefusedAsSender(self.post(request_envelope(self.endpoint, action=None), "application/soap+xml"),
                                   "no wsa:Action")

    def test_the_addressing_action_must_be_the_operations(self):
        reply = self.post(request_envelope(self.endpoint, action=KEYING + "/GetUserRole"), "application/soap+xml")
        self.assertRefusedAsSender(reply, "wsa:Action")

    def test_a_media_type_action_must_be_the_operations(self):
        reply = self.post(request_envelope(self.endpoint), 'application/soap+xml; action="%s/GetUserRole"' % KEYING)
        self.assertRefusedAsSender(reply, "the SOAP action")

    def test_the_security_header_is_required(self):
        self.assertRefusedAsSender(self.post(request_envelope(self.endpoint, security=False)), "no wsse:Security")

    def test_a_soap12_envelope_needs_the_soap12_media_type(self):
        self.assertRefusedAsSender(self.post(request_envelope(self.endpoint), "text/xml; charset=utf-8"),
                                   "media type")

    def test_a_body_not_in_its_named_charset(self):
        text = request_envelope(self.endpoint).replace('encoding="utf-8"', 'encoding="utf-16"')
        self.assertRefusedAsSender(self.post(text.encode("utf-16"), "application/soap+xml; charset=utf-8"),
                                   "not in its charset")

    def test_must_understand_is_a_boolean(self):
        reply = self.post(request_envelope(self.endpoint, addressing_attributes=' soap:mustUnderstand="yes"'))
        self.assertRefusedAsSender(reply, "no boolean")


class Faults(StandInTest):
    """The faults a SOAP 1.2 node answers with, each also a violation."""

    def test_a_soap11_envelope_gets_a_soap11_version_mismatch_naming_soap12(self):
        text = request_envelope(self.endpoint, envelope_namespace=SOAP11_ENVELOPE)
        reply = self.post(text, "text/xml; charset=utf-8")
        self.assertEqual(reply.status, 500)
        self.assertTrue(reply.content_type.startswith("text/xml"), reply.content_type)
        document = reply.document()
        self.assertEqual(document.tag, "{%s}Envelope" % SOAP11_ENVELOPE)
        self.assertEqual(document.findtext(".//{%s}Fault/faultcode" % SOAP11_ENVELOPE), "s11:VersionMismatch")
        supported = document.find(".//{%s}Upgrade/{%s}SupportedEnvelope" % (soap.SOAP12, soap.SOAP12))
        self.assertIsNotNone(supported)
        self.assertEqual(supported.get("qname"), "v:Envelope")
        self.assertIn('xmlns:v="%s"' % soap.SOAP12, reply.body.decode("utf-8"))
        self.assertTrue(self.server.journal.violations())

    def test_another_root_gets_a_soap12_version_mismatch(self):
        reply = self.post('<?xml version="1.0"?><Envelope xmlns="urn:example:not-soap"/>')
        self.assertEqual(reply.status, 500)
        self.assertEqual(reply.fault_code(), "soap:VersionMismatch")
        self.assertIsNotNone(reply.document().find(".//{%s}Upgrade" % soap.SOAP12))

    def test_a_mandatory_block_not_understood_gets_must_understand_naming_it(self):
        for value in ("true", "1"):
            with self.subTest(value):
                self.server.reset()
                block = '<c:Transaction xmlns:c="%s" soap:mustUnderstand="%s">42</c:Transaction>' % (CUSTOM, value)
                reply = self.post(request_envelope(self.endpoint, extra_header=block))
                self.assertEqual(reply.status, 500, reply.body)
                self.assertTrue(reply.content_type.startswith("application/soap+xml"))
                self.assertEqual(reply.fault_code(), "soap:MustUnderstand")
                named = reply.document().find(".//{%s}Header/{%s}NotUnderstood" % (soap.SOAP12, soap.SOAP12))
                self.assertIsNotNone(named)
                self.assertEqual(named.get("qname"), "n0:Transaction")
                self.assertIn('xmlns:n0="%s"' % CUSTOM, reply.body.decode("utf-8"))
                self.assertTrue(self.server.journal.violations())

    def test_a_bad_password_gets_a_failed_authentication_fault_with_401(self):
        reply = self.post(request_envelope(self.endpoint, password="wrong"))
        self.assertEqual(reply.status, 401)
        self.assertTrue(reply.content_type.startswith("application/soap+xml"), reply.content_type)
        self.assertEqual(reply.fault_code(), "soap:Sender")
        subcode = reply.document().find(".//{%s}Subcode/{%s}Value" % (soap.SOAP12, soap.SOAP12))
        self.assertEqual(subcode.text, "sub:FailedAuthentication")
        self.assertIn('xmlns:sub="%s"' % soap.SECURITY, reply.body.decode("utf-8"))
        self.assertEqual(self.server.journal.violations(), [], "a wrong password is no fault of the request's form")


if __name__ == "__main__":
    unittest.main()
