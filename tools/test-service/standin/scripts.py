"""Scripted behaviours: a test asks that the next request(s) for an
operation (or "*" for any) be answered in a given way instead of from the
canned data, or those after the first "after" of them (the second
reservation of a download, say). Scripts are used in the order they were
given."""
import threading

from standin import responses


class ScriptError(ValueError):
    pass


class ScriptBook:
    def __init__(self):
        self._lock = threading.Lock()
        self._scripts = []

    def add(self, script):
        behaviour = script.get("behaviour")
        if behaviour not in responses.BEHAVIOURS:
            raise ScriptError("unknown behaviour %r; known: %s" % (behaviour, ", ".join(sorted(responses.BEHAVIOURS))))
        if not isinstance(script.get("operation", "*"), str):
            raise ScriptError("operation must be a text")
        times = script.get("times", 1)
        if not isinstance(times, int) or times == 0 or times < -1:
            raise ScriptError("times is a positive count, or -1 for every request")
        after = script.get("after", 0)
        if not isinstance(after, int) or isinstance(after, bool) or after < 0:
            raise ScriptError("after is a count of requests, 0 or more")
        with self._lock:
            self._scripts.append(dict(script, times=times, after=after))

    def take(self, operation):
        """The script for this request, if any, used up by one."""
        with self._lock:
            for script in self._scripts:
                if script.get("operation", "*") in ("*", operation):
                    if script["after"] > 0:
                        script["after"] -= 1  # not yet: this request passes it
                        continue
                    if script["times"] > 0:
                        script["times"] -= 1
                        if script["times"] == 0:
                            self._scripts.remove(script)
                    return script
        return None

    def clear(self):
        with self._lock:
            self._scripts.clear()


class Holds:
    """Requests the behaviour "hold" keeps unanswered until the test releases
    their operation (control command "release"): a test can act while a
    request is surely in flight, then let its reply go, without guessing how
    long anything takes. A released operation stays released until reset."""

    def __init__(self):
        self._condition = threading.Condition()
        self._released = set()

    def wait(self, operation, timeout):
        """True once `operation` is released; False after `timeout` seconds."""
        with self._condition:
            return self._condition.wait_for(lambda: operation in self._released, timeout)

    def release(self, operation):
        with self._condition:
            self._released.add(operation)
            self._condition.notify_all()

    def clear(self):
        with self._condition:
            self._released.clear()
