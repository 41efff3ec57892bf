"""The control channel: commands from the test that started the stand-in,
one JSON object a line on standard input, each answered by one JSON line on
standard output. Only that test can script the stand-in: nothing of this
travels over the network.

Commands ({"command": ..., ...}):
  script      queue a behaviour: "behaviour", "operation" ("*": any), "times"
              (1; -1: every request), "after" (0: how many requests of the
              operation pass it first) and the behaviour's own parameters
  accounts    replace the accepted accounts: "accounts": {user: token}
  requests    answer {"requests": [...]} (method, path, query, headers, body, clientPort)
  violations  answer {"violations": [...]}: faults found in our requests
  road        serve the download road described by "road" (see
              standin/services/download_road.py) until the next reset
  feedback    add the review feedback records "add" (a list of JSON
              objects) to the feedback list until the next reset
  listening   "listening": false stops the service as if it were shut
              down (its port refuses connections, open ones are closed);
              true listens again on the same port; answers {"listening": ...}
  release     let the requests held by the behaviour "hold" for
              "operation" (as the script named it; "*" too) have their
              reply, and those held for it later, until the next reset
  reset       forget scripts, holds, requests, violations and the road
  quit        stop
Every answer holds "ok"; a failed command also "error"."""
import json

from standin.scripts import ScriptError
from standin.services.download_road import DownloadRoad


class ControlChannel:
    def __init__(self, server, commands, answers, ready_details=None):
        self._server = server
        self._commands = commands
        self._answers = answers
        self._ready_details = ready_details or {}

    def run(self):
        self._answer(dict({"event": "ready", "port": self._server.port, "scheme": self._server.scheme,
                           "ca": self._server.certificate_authority}, **self._ready_details))
        for line in self._commands:
            if not line.strip():
                continue
            try:
                command = json.loads(line)
                if command.get("command") == "quit":
                    self._answer({"ok": True})
                    return
                self._answer(dict(self._perform(command), ok=True))
            except (ValueError, ScriptError, AttributeError) as error:
                self._answer({"ok": False, "error": str(error)})

    def _perform(self, command):
        name = command.get("command")
        server = self._server
        if name == "script":
            server.scripts.add({key: value for key, value in command.items() if key != "command"})
            return {}
        if name == "accounts":
            server.accounts.set(command.get("accounts", {}))
            return {}
        if name == "requests":
            return {"requests": server.journal.requests()}
        if name == "violations":
            return {"violations": server.journal.violations()}
        if name == "road":
            server.set_road(DownloadRoad(command.get("road", {})))
            return {}
        if name == "feedback":
            server.json_api().add_feedbacks(command.get("add", []))
            return {}
        if name == "listening":
            listening = command.get("listening")
            if not isinstance(listening, bool):
                raise ValueError("listening takes true or false")
            server.set_listening(listening)
            return {"listening": server.listening}
        if name == "release":
            operation = command.get("operation")
            if not isinstance(operation, str):
                raise ValueError("release takes an operation")
            server.holds.release(operation)
            return {}
        if name == "reset":
            server.reset()
            return {}
        raise ValueError("unknown command %r" % name)

    def _answer(self, answer):
        self._answers.write(json.dumps(answer) + "\n")
        self._answers.flush()
