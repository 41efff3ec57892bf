"""The accounts whose username tokens the keying service accepts, and whose
tokens its JSON API accepts: user name to access token. Tests change them
through the control channel."""
import threading

DEFAULT_ACCOUNTS = {"tester": "test-token"}


class Accounts:
    def __init__(self):
        self._lock = threading.Lock()
        self._accounts = dict(DEFAULT_ACCOUNTS)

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
