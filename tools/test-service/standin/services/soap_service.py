"""What both SOAP services share: checking each request, the scripted
behaviours, the credentials where the policy asks for them, and replies
from canned data."""
from standin import responses, soap


class NoCannedReply(Exception):
    pass


class SoapContext:
    """The replies a behaviour can send for one request of one operation."""

    content_type = responses.SOAP_CONTENT_TYPE

    def __init__(self, service, operation):
        self._service = service
        self._operation = operation

    def canned(self):
        return soap.envelope(self._service.canned_response(self._operation))

    def response_envelope(self, content):
        return soap.envelope(soap.response_element(self._operation, self._service.response_namespace(self._operation),
                                                   content))

    def body_envelope(self, content):
        return soap.envelope(content)

    def fault_envelope(self, code, reason):
        return soap.fault_envelope(code, reason)


class SoapService:
    """A SOAP 1.2 service. Subclasses give its name, namespace, paths,
    operations, the namespaces of the operations that borrow another
    service's message types, the SOAP action rule and canned replies."""

    name = ""
    namespace = ""
    paths = ()
    operations = ()
    # operation -> namespace of its request or response element, where not the service's
    request_namespaces = {}
    response_namespaces = {}
    canned = {}  # operation -> XML text inside the response element

    def __init__(self, policy):
        self.policy = policy

    def action(self, operation):
        separator = "" if self.namespace.endswith("/") else "/"
        return self.namespace + separator + operation

    def request_namespace(self, operation):
        return self.request_namespaces.get(operation, self.namespace)

    def response_namespace(self, operation):
        return self.response_namespaces.get(operation, self.namespace)

    def check_parameters(self, operation, element, problems):
        """Appends to `problems` what is wrong with the children of the
        operation's request element; services that know their requests'
        parameters override it."""

    def served_reply(self, operation, element):
        """The text inside the response element when the service answers
        this request from its state rather than from canned data; None
        otherwise. Services with such state override it."""
        return None

    def canned_response(self, operation):
        if operation not in self.canned:
            raise NoCannedReply(operation)
        return soap.response_element(operation, self.response_namespace(operation), self.canned[operation])

    def handle(self, exchange, stand_in):
        endpoint = "%s://%s%s" % (stand_in.scheme, exchange.header("Host", ""), exchange.path)
        request = soap.read_request(exchange.header("Content-Type"), exchange.body, endpoint, self.policy)
        self._check_operation(exchange, request)
        if request.problems:
            stand_in.journal.record_violations("%s %s" % (self.name, request.operation or "(no operation)"),
                                               request.problems)
            status, body, content_type = request.fault or (
                400, soap.fault_envelope("Sender", "; ".join(request.problems)), soap.SOAP_CONTENT_TYPE)
            exchange.send(status, body, content_type)
            return

        operation = request.operation
        context = SoapContext(self, operation)
        script = stand_in.scripts.take(operation)
        if script is not None:
            responses.BEHAVIOURS[script["behaviour"]](exchange, script, context)
            return
        if self.policy.requires_username_token and not stand_in.accounts.accepts(request.username, request.password):
            exchange.send(*soap.failed_authentication_fault())
            return
        served = self.served_reply(operation, request.element)
        if served is not None:
            exchange.send(200, context.response_envelope(served), soap.SOAP_CONTENT_TYPE)
            return
        try:
            exchange.send(200, context.canned(), soap.SOAP_CONTENT_TYPE)
        except NoCannedReply:
            exchange.send(500, soap.fault_envelope("Receiver", "The test service has no reply for %s" % operation),
                          soap.SOAP_CONTENT_TYPE)

    def _check_operation(self, exchange, request):
        if request.operation is None:
            return
        if request.operation not in self.operations:
            request.problems.append("%s has no operation %s" % (self.name, request.operation))
            return
        if request.operation_namespace != self.request_namespace(request.operation):
            request.problems.append("the %s element is in %s, not in %s" % (
                request.operation, request.operation_namespace, self.request_namespace(request.operation)))
        else:
            self.check_parameters(request.operation, request.element, request.problems)
        # The media type's action is optional; the addressing header's is not
        # (its absence is reported with the other headers).
        expected = self.action(request.operation)
        if request.media_type_action is not None and request.media_type_action != expected:
            request.problems.append("the SOAP action %r is not %r" % (request.media_type_action, expected))
        if request.action is not None and request.action != expected:
            request.problems.append("wsa:Action %r is not %r" % (request.action, expected))
