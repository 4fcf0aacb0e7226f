#!/usr/bin/python3
"""The committed test table (platform/real48/tests/worst_cases_data.inc) is
what make_test_data.py makes of the committed worst-case tables, byte for byte."""
import difflib
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

HERE = Path(__file__).resolve().parent
SCRIPT = HERE.parent / "make_test_data.py"
COMMITTED = HERE.parents[3] / "platform" / "real48" / "tests" / "worst_cases_data.inc"


class TestData(unittest.TestCase):
    def test_committed_table_is_the_generated_one(self):
        with tempfile.TemporaryDirectory(prefix="kluven-worst-cases-") as folder:
            made = Path(folder) / "worst_cases_data.inc"
            subprocess.run([sys.executable, str(SCRIPT), str(made)], check=True)
            generated = made.read_bytes()
        committed = COMMITTED.read_bytes()
        if generated != committed:
            diff = difflib.unified_diff(committed.decode().splitlines(), generated.decode().splitlines(),
                                        "committed", "generated", lineterm="", n=0)
            self.fail("worst_cases_data.inc differs from what make_test_data.py makes (run it):\n"
                      + "\n".join(list(diff)[:20]))


if __name__ == "__main__":
    unittest.main()
