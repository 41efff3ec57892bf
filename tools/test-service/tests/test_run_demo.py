"""The demonstration run (scripts/run-demo) as `make run` starts it: the
program gets the service's addresses and the program's exit code is the
run's. Qt's web-engine start-up report (some twenty lines on the GL set-up)
stays off the terminal unless the user's own logging rules ask for it."""
import json
import os
import subprocess
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True

RUN_DEMO = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "scripts", "run-demo")
PATIENCE_SECONDS = 60

# Stands in for the program: writes what it was given and ends with code 7.
PROGRAM = """#!%s
import json, os, sys
json.dump({name: os.environ.get(name) for name in
           ("QT_LOGGING_RULES", "QUORVIK_SERVICE_URL", "QUORVIK_STATS_SERVICE_URL")},
          open(sys.argv[0] + ".json", "w"))
sys.exit(7)
"""


class RunDemoTests(unittest.TestCase):
    def run_demo(self, rules):
        with tempfile.TemporaryDirectory() as folder:
            program = os.path.join(folder, "program")
            with open(program, "w") as script:
                script.write(PROGRAM % sys.executable)
            os.chmod(program, 0o700)
            environment = dict(os.environ)
            environment.pop("QT_LOGGING_RULES", None)
            if rules is not None:
                environment["QT_LOGGING_RULES"] = rules
            run = subprocess.run([sys.executable, RUN_DEMO, program], env=environment, stdout=subprocess.DEVNULL,
                                 stderr=subprocess.DEVNULL, timeout=PATIENCE_SECONDS)
            with open(program + ".json") as given:
                return run.returncode, json.load(given)

    def test_the_program_gets_the_services_and_its_exit_code_is_the_runs(self):
        code, given = self.run_demo(None)
        self.assertEqual(code, 7)
        self.assertRegex(given["QUORVIK_SERVICE_URL"], r"^http://127\.0\.0\.1:\d+/ostrelwebservice/")
        self.assertRegex(given["QUORVIK_STATS_SERVICE_URL"], r"^http://127\.0\.0\.1:\d+/ostrelstatswebservice/")

    def test_the_web_engines_start_up_report_is_shown_only_when_the_users_rules_ask(self):
        cases = [
            # (the user's rules, whether the report is shown)
            (None, False),
            ("quorvik.*.debug=true", False),
            ("qt.webenginecontext.info=true", True),
        ]
        for rules, shown in cases:
            with self.subTest(rules=rules):
                _, given = self.run_demo(rules)
                self.assertEqual(shown, report_shown(given["QT_LOGGING_RULES"] or ""), given["QT_LOGGING_RULES"])
                if rules is not None:
                    self.assertIn(rules, given["QT_LOGGING_RULES"].split(";"), "the user's rule was dropped")


def report_shown(rules):
    """Whether Qt shows the category's information messages under `rules`:
    the last rule that names it decides (Qt reads the rules in order)."""
    shown = True
    for rule in rules.split(";"):
        name, _, value = rule.strip().partition("=")
        if name in ("qt.webenginecontext.info", "qt.webenginecontext.*", "qt.webenginecontext"):
            shown = value.strip() == "true"
    return shown


if __name__ == "__main__":
    unittest.main()
