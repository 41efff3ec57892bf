"""The accounts whose username tokens the keying service accepts, and whose
tokens its JSON API accepts: user name to access token. Tests change them
through the control channel. Also the authorization codes the sign-in form
hands out and the JSON API exchanges: code to user name."""
import threading

DEFAULT_ACCOUNTS = {"tester": "test-token"}
DEFAULT_CODES = {"test-code": "tester"}


class Accounts:
    def __init__(self):
        self._lock = threading.Lock()
        self._accounts = dict(DEFAULT_ACCOUNTS)
        self._codes = dict(DEFAULT_CODES)

    def set(self, accounts):
        with self._lock:
            self._accounts = dict(accounts)

    def accepts(self, user, token):
        with self._lock:
            return user is not None and self._accounts.get(user) == token

    def accepts_token(self, token):
        """Whether `token` is the token of an account (the JSON API's bare
        Authorization value)."""
        with self._lock:
            return token is not None and token in self._accounts.values()

    def token_of(self, user):
        with self._lock:
            return self._accounts.get(user)

    def set_codes(self, codes):
        with self._lock:
            self._codes = dict(codes)

    def user_of_code(self, code):
        with self._lock:
            return self._codes.get(code)

    def code_of_user(self, user):
        with self._lock:
            return next((code for code, owner in self._codes.items() if owner == user), None)
