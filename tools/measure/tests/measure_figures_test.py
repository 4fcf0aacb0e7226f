#!/usr/bin/python3
"""What tools/measure-figures makes of a run's report: ratios paired by round,
the median's interval."""
import unittest
from importlib.machinery import SourceFileLoader
from pathlib import Path

figures = SourceFileLoader("measure_figures", str(Path(__file__).parents[1] / "measure-figures")).load_module()


def row(name, round_index, real_time, time_unit="ns", **extra):
    return {"name": name, "run_type": "iteration", "repetition_index": round_index, "real_time": real_time,
            "time_unit": time_unit, **extra}


class PerRound(unittest.TestCase):
    # Rounds out of order, one in microseconds, an aggregate row and a round
    # with an error: a ratio takes the two samples of the same round only.
    report = {"benchmarks": [
        row("A", 1, 30), row("B", 0, 10), row("A", 0, 20), row("B", 1, 0.015, "us"),
        row("A", 2, 99), row("B", 2, 1, error_occurred=True),
        {"name": "A_median", "run_type": "aggregate", "real_time": 25, "time_unit": "ns"},
        row("C", 0, 5, per_pass=2e-9), row("C", 1, 6, per_pass=3e-9),
    ]}

    def test_cells(self):
        cases = [
            ("a time: its rounds, errors and aggregates left out", figures.time("p", "A"), [30, 20, 99]),
            ("a ratio: paired by round, in round order", figures.ratio("p", "A", "B"), [2.0, 2.0]),
            ("a counter in seconds over a time", figures.percent("p", "C", "B", "per_pass"), [20.0, 20.0]),
        ]
        for why, cell, expected in cases:
            with self.subTest(why):
                self.assertEqual(figures.per_round(self.report, cell), expected)


class MedianInterval(unittest.TestCase):
    def test_order_statistics_and_coverage(self):
        cases = [
            ("nine rounds: the 2nd and 8th, 96.1 %", list(range(9, 0, -1)), (2, 8, 0.9609375)),
            ("fifteen: the 4th and 12th, 96.5 %", list(range(1, 16)), (4, 12, 0.96484375)),
            ("too few for 95 %: the whole range", [3, 1, 2], (1, 3, 0.75)),
        ]
        for why, values, expected in cases:
            with self.subTest(why):
                self.assertEqual(figures.median_interval(values), expected)


if __name__ == "__main__":
    unittest.main()
