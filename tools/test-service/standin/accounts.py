"""The accounts whose username tokens the keying service accepts: user name
to access token. Tests change them through the control channel."""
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
