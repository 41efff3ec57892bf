"""What the stand-in saw: every request it received and every fault it found
in one of our requests (a violation). Tests read both through the control
channel; a test that expects none fails on any violation."""
import threading


class Journal:
    def __init__(self):
        self._lock = threading.Lock()
        self._requests = []
        self._violations = []

    def record_request(self, entry):
        with self._lock:
            self._requests.append(entry)

    def record_violations(self, where, problems):
        with self._lock:
            self._violations.extend("%s: %s" % (where, problem) for problem in problems)

    def requests(self):
        with self._lock:
            return list(self._requests)

    def violations(self):
        with self._lock:
            return list(self._violations)

    def clear(self):
        with self._lock:
            self._requests.clear()
            self._violations.clear()
