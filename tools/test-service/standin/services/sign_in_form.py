"""The web sign-in form and the page shown after sign-out.

GET /oauth/authorize (the address GET /api/oauthurl hands out) answers a
small HTML form that carries the query's state and redirect_uri; posting it
(application/x-www-form-urlencoded: user, state, redirect_uri) redirects with
303 to redirect_uri?code=<code>&state=<state>, the code being the one that
POST /api/exchangeocode takes for that user (standin/accounts.py). An
unknown user gets the form again with 200. A redirect_uri that is not on this
service is refused with 400.

GET /logged-out is the page the sign-out reply names; it answers a short HTML
page. Tests read from the journal whether it was fetched and with which
headers."""
import html
import urllib.parse

HTML_CONTENT_TYPE = "text/html; charset=utf-8"
AUTHORIZE_PATH = "/oauth/authorize"
LOGGED_OUT_PATH = "/logged-out"


def logged_out_address(stand_in, exchange):
    return "%s://%s%s" % (stand_in.scheme, exchange.header("Host", ""), LOGGED_OUT_PATH)


class SignInFormService:
    name = "sign-in form"
    paths = (AUTHORIZE_PATH, LOGGED_OUT_PATH)

    def handle(self, exchange, stand_in):
        if exchange.path == LOGGED_OUT_PATH:
            exchange.send(200, b"<!DOCTYPE html><html><body><p>Signed out.</p></body></html>", HTML_CONTENT_TYPE)
            return
        if exchange.method == "GET":
            state = _first(exchange.query, "state")
            redirect = _first(exchange.query, "redirect_uri")
            self._send_form(exchange, state, redirect)
            return
        if exchange.method != "POST":
            exchange.send_text(405, "The form takes GET and POST")
            return
        fields = urllib.parse.parse_qs(exchange.body.decode("utf-8", errors="replace"))
        user = _first(fields, "user")
        state = _first(fields, "state")
        redirect = _first(fields, "redirect_uri")
        base = "%s://%s/" % (stand_in.scheme, exchange.header("Host", ""))
        if not redirect.startswith(base):
            stand_in.journal.record_violations(self.name, ["the redirect_uri %r is not on this service" % redirect])
            exchange.send_text(400, "redirect_uri must be on this service")
            return
        code = stand_in.accounts.code_of_user(user)
        if code is None:
            self._send_form(exchange, state, redirect, "Unknown user")
            return
        query = urllib.parse.urlencode({"code": code, "state": state})
        exchange.send(303, b"", None, headers=[("Location", "%s?%s" % (redirect, query))])

    @staticmethod
    def _send_form(exchange, state, redirect, message=""):
        page = ("<!DOCTYPE html><html><head><title>Sign in</title></head><body>"
                "<p>%s</p><form method=\"post\" action=\"%s\">"
                "<input name=\"user\" id=\"user\" autofocus><input type=\"hidden\" name=\"state\" value=\"%s\">"
                "<input type=\"hidden\" name=\"redirect_uri\" value=\"%s\">"
                "<button type=\"submit\" id=\"signin\">Sign in</button></form></body></html>"
                % (html.escape(message), AUTHORIZE_PATH, html.escape(state), html.escape(redirect)))
        exchange.send(200, page.encode("utf-8"), HTML_CONTENT_TYPE)


def _first(values, name):
    found = values.get(name) or [""]
    return found[0]
