"""The keying service's small JSON API, on the same scheme, host and port as
its SOAP address: the web authorization form's address, the exchange of an
authorization code for a login name and access token, sign-out, and the
review feedback list, details and acceptance.

Every request is checked exactly (method, query, the headers the call must
and must not carry, the body); a fault is recorded as a violation and
answered with 400. Scripted behaviours are taken by the call's name, the
path after "/api/" ("oauthurl", "exchangeocode", "logout", "korzel/feedback",
"korzel/feedback/details", "korzel/feedback/accept"). Otherwise the calls are
answered from the canned data below; the feedback calls need the token of an
account (standin/accounts.py) in "Authorization", without a scheme word, and
answer 401 without one."""
import json
import re
import threading

from standin import responses

JSON_CONTENT_TYPE = "application/json; charset=utf-8"
API_PREFIX = "/api/"

FEEDBACKS = [
    {"projectName": "Parish registers", "imageSetName": "Parish 4711", "imageCount": 3, "difficulty": 2,
     "language": "en", "keyerBatchInstanceId": 4711, "submitDate": "2015-03-01T10:20:30Z",
     "reviewerBatchInstanceId": 9001, "reviewDate": "2015-03-02T08:00:00Z", "reviewerNote": "kept as it is"},
    {"projectName": "Census 1900", "imageSetName": "Census 12", "imageCount": 20, "difficulty": 3.5,
     "language": "sv", "keyerBatchInstanceId": 9007199254740993, "submitDate": "2016-07-15T23:59:59+02:00",
     "reviewerBatchInstanceId": 12, "reviewDate": "2016-07-16T00:00:00Z"},
]

DETAILS_BODY = "<p>Well keyed. Check the <b>surnames</b> on page 2.</p>"

_RANDOM_TEXT = re.compile(r"^[a-z]{9}$")
_FEEDBACK_QUERY = re.compile(r"^keyerBatchInstanceId=(\d+)&reviewerBatchInstanceId=(\d+)$")


class Call:
    """What one call of the API must look like."""

    def __init__(self, method, authorization, content_type=None, accept=None, body=False):
        self.method = method
        self.authorization = authorization  # "none", "optional" or "required"
        self.content_type = content_type
        self.accept = accept
        self.body = body


CALLS = {
    "oauthurl": Call("GET", "none"),
    "exchangeocode": Call("POST", "none", JSON_CONTENT_TYPE, "*/*", body=True),
    "logout": Call("GET", "optional"),
    "korzel/feedback": Call("GET", "required", JSON_CONTENT_TYPE),
    "korzel/feedback/details": Call("GET", "required", JSON_CONTENT_TYPE),
    "korzel/feedback/accept": Call("PUT", "required", JSON_CONTENT_TYPE),
}


class JsonContext:
    """The replies a scripted behaviour can send for one JSON call: its
    canned reply, as an account would get it."""

    content_type = JSON_CONTENT_TYPE

    def __init__(self, service, operation, exchange, stand_in):
        self._service = service
        self._operation = operation
        self._exchange = exchange
        self._stand_in = stand_in

    def canned(self):
        return self._service.canned(self._operation, self._exchange, self._stand_in)[1]


class JsonApiService:
    name = "JSON API"
    paths = tuple(API_PREFIX + operation for operation in CALLS)

    def __init__(self):
        self._lock = threading.Lock()
        self._states = set()
        # The feedback list: the canned records (the demonstration replaces
        # them), then those added by the control command "feedback" until the
        # next reset.
        self.canned_feedbacks = list(FEEDBACKS)
        self._added_feedbacks = []

    def reset(self):
        with self._lock:
            self._states.clear()
            self._added_feedbacks.clear()

    def add_feedbacks(self, records):
        """Appends feedback records (JSON objects with at least the two batch ids) to the list."""
        for record in records:
            if not isinstance(record, dict) or not all(
                    isinstance(record.get(key), int) for key in ("keyerBatchInstanceId", "reviewerBatchInstanceId")):
                raise ValueError("a feedback record needs integer keyerBatchInstanceId and reviewerBatchInstanceId")
        with self._lock:
            self._added_feedbacks.extend(records)

    def feedbacks(self):
        with self._lock:
            return self.canned_feedbacks + self._added_feedbacks

    def handle(self, exchange, stand_in):
        operation = exchange.path[len(API_PREFIX):]
        problems = self.check(operation, exchange)
        if problems:
            stand_in.journal.record_violations("%s %s" % (self.name, operation), problems)
            exchange.send(400, _json({"code": "BadRequest", "problems": problems}), JSON_CONTENT_TYPE)
            return
        script = stand_in.scripts.take(operation)
        if script is not None:
            responses.BEHAVIOURS[script["behaviour"]](exchange, script, JsonContext(self, operation, exchange,
                                                                                   stand_in))
            return
        status, body, content_type = self.canned(operation, exchange, stand_in)
        exchange.send(status, body, content_type)

    # -- checks

    def check(self, operation, exchange):
        call = CALLS[operation]
        problems = []
        if exchange.method != call.method:
            problems.append("the method is %s, not %s" % (exchange.method, call.method))
        self._check_query(operation, exchange.raw_query, problems)
        self._check_authorization(call, exchange.headers.get_all("Authorization") or [], problems)
        _check_single(exchange, "Content-Type", call.content_type, problems)
        accept = exchange.headers.get_all("Accept") or []
        if call.accept is not None and accept != [call.accept]:
            problems.append("Accept is %r, not %r" % (accept, call.accept))
        elif any(value != "*/*" for value in accept):
            problems.append("Accept is %r" % accept)
        if exchange.header("Transfer-Encoding") is not None:
            problems.append("the body is framed by Transfer-Encoding")
        lengths = exchange.headers.get_all("Content-Length") or []
        if call.method == "GET" and lengths not in ([], ["0"]):
            problems.append("a GET carries Content-Length %r" % lengths)
        if call.method != "GET" and lengths != [str(len(exchange.body))]:
            problems.append("Content-Length is %r for a body of %d bytes" % (lengths, len(exchange.body)))
        if call.body:
            self._check_code_body(exchange.body, problems)
            _check_order(exchange, ["Accept", "Content-Type", "Content-Length"], problems)
        elif exchange.body:
            problems.append("the request carries a body of %d bytes" % len(exchange.body))
        if call.authorization == "required":
            _check_order(exchange, ["Content-Type", "Authorization"], problems)
        return problems

    def _check_query(self, operation, query, problems):
        if operation == "oauthurl":
            match = re.match(r"^state=([^&]*)&nonce=([^&]*)$", query)
            if not match:
                problems.append("the query %r is not state=...&nonce=..." % query)
                return
            state, nonce = match.groups()
            for name, value in (("state", state), ("nonce", nonce)):
                if not _RANDOM_TEXT.match(value):
                    problems.append("the %s %r is not nine lower-case letters" % (name, value))
            with self._lock:
                if state in self._states:
                    problems.append("the state %r was sent before" % state)
                self._states.add(state)
        elif operation in ("korzel/feedback/details", "korzel/feedback/accept"):
            if not _FEEDBACK_QUERY.match(query):
                problems.append("the query %r does not name a feedback by its two ids" % query)
        elif query:
            problems.append("the request has the query %r" % query)

    @staticmethod
    def _check_authorization(call, values, problems):
        if call.authorization == "none" and values:
            problems.append("the request carries Authorization")
        elif call.authorization == "required" and not values:
            problems.append("the request carries no Authorization")
        if len(values) > 1:
            problems.append("the request carries %d Authorization headers" % len(values))
        for value in values:
            if not value or value != value.strip() or " " in value:
                problems.append("Authorization %r is not a bare token" % value)

    @staticmethod
    def _check_code_body(body, problems):
        try:
            document = json.loads(body.decode("utf-8"))
        except (UnicodeDecodeError, ValueError):
            problems.append("the body %r is not JSON" % body[:80])
            return
        if not isinstance(document, dict) or list(document) != ["code"] or not isinstance(document["code"], str):
            problems.append("the body %r is not an object with the one text member code" % body[:80])
        elif _json(document) != body:
            problems.append("the body %r is not compact JSON" % body[:80])

    # -- canned replies: (status, body, content type)

    def canned(self, operation, exchange, stand_in):
        if operation == "oauthurl":
            base = "%s://%s" % (stand_in.scheme, exchange.header("Host", ""))
            return 200, ("%s/oauth/authorize?client_id=quorvik&%s&redirect_uri=%s/api/branvel-login"
                         % (base, exchange.raw_query, base)).encode("utf-8"), "text/plain; charset=utf-8"
        if operation == "exchangeocode":
            code = json.loads(exchange.body.decode("utf-8")).get("code")
            user = stand_in.accounts.user_of_code(code)
            token = stand_in.accounts.token_of(user) if user else None
            if token is None:
                return 200, _json({"code": "InvalidCode"}), JSON_CONTENT_TYPE
            return 200, _json({"code": "OK", "login": user, "token": token}), JSON_CONTENT_TYPE
        if operation == "logout":
            return 200, b"", None
        if not stand_in.accounts.accepts_token(exchange.header("Authorization")):
            return 401, _json({"code": "Unauthorized"}), JSON_CONTENT_TYPE
        if operation == "korzel/feedback":
            return 200, _json(self.feedbacks()), JSON_CONTENT_TYPE
        feedback = _feedback_named_by(exchange.raw_query, self.feedbacks())
        if feedback is None:
            return 404, _json({"code": "NotFound"}), JSON_CONTENT_TYPE
        if operation == "korzel/feedback/details":
            return 200, _json(dict(feedback, body=DETAILS_BODY)), JSON_CONTENT_TYPE
        return 200, b"", None


def _json(value):
    return json.dumps(value, separators=(",", ":"), ensure_ascii=False).encode("utf-8")


def _feedback_named_by(query, feedbacks):
    match = _FEEDBACK_QUERY.match(query)
    if not match:
        return None
    keyer, reviewer = int(match.group(1)), int(match.group(2))
    for feedback in feedbacks:
        if feedback["keyerBatchInstanceId"] == keyer and feedback["reviewerBatchInstanceId"] == reviewer:
            return feedback
    return None


def _check_single(exchange, name, expected, problems):
    values = exchange.headers.get_all(name) or []
    wanted = [expected] if expected is not None else []
    if values != wanted:
        problems.append("%s is %r, not %r" % (name, values, wanted))


def _check_order(exchange, names, problems):
    """The named headers, where present, come in this order."""
    present = [name.lower() for name, _ in exchange.headers.items() if name.lower() in [n.lower() for n in names]]
    expected = [name.lower() for name in names if name.lower() in present]
    if present != expected:
        problems.append("the headers come in the order %s, not %s" % (present, expected))
