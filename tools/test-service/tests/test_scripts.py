"""The script book: which request a scripted behaviour answers, and the
scripts it refuses."""
import os
import sys
import unittest

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))

from standin.scripts import ScriptBook, ScriptError  # noqa: E402


class ScriptBookTests(unittest.TestCase):
    def taken(self, script, operations):
        """The behaviour each request of `operations` met, in order (None:
        the canned reply)."""
        book = ScriptBook()
        book.add(script)
        return [(book.take(operation) or {}).get("behaviour") for operation in operations]

    def test_each_script_answers_the_requests_it_names(self):
        cases = [
            ("the next request of its operation",
             {"behaviour": "hang-up", "operation": "GetBatch"},
             ["GetUserGuid", "GetBatch", "GetBatch"], [None, "hang-up", None]),
            ("those after the first `after` of its operation, other operations not counted",
             {"behaviour": "hang-up", "operation": "GetBatch", "after": 1},
             ["GetBatch", "CompleteBatch", "GetBatch", "GetBatch"], [None, None, "hang-up", None]),
            ("`times` of them once `after` has passed",
             {"behaviour": "fault", "operation": "*", "after": 2, "times": 2},
             ["GetBatch", "GetUserGuid", "GetBatch", "CompleteBatch", "GetBatch"],
             [None, None, "fault", "fault", None]),
        ]
        for name, script, operations, behaviours in cases:
            with self.subTest(name):
                self.assertEqual(self.taken(script, operations), behaviours)

    def test_after_is_a_count(self):
        for after in (-1, "1", 1.5, True, None):
            with self.subTest(after=after):
                with self.assertRaises(ScriptError):
                    ScriptBook().add({"behaviour": "hang-up", "after": after})


if __name__ == "__main__":
    unittest.main()
