#!/usr/bin/env python3
"""The counts of one test phase, from the JUnit report that ctest writes.

    test_summary.py NAME REPORT.xml

Prints the output of each failed test, then one line:
"NAME: N passed, N failed, N skipped". A test that was skipped on purpose
(GoogleTest's GTEST_SKIP, a skip return code) counts as skipped; one that
could not run at all (its program missing, say) counts as failed, as ctest
counts it. A missing or unreadable report is one failed test. Exits 0 when
nothing failed, 1 otherwise.
"""
import sys
import xml.etree.ElementTree as ET


def outcome(case):
    if case.find("failure") is not None or case.get("status") == "fail":
        return "failed"
    if case.get("status") == "disabled":
        return "skipped"
    skipped = case.find("skipped")
    if skipped is not None:
        # ctest marks every test it did not run as skipped; only its own
        # skip rules mean that the test chose to be skipped.
        return "skipped" if skipped.get("message", "").startswith("SKIP_") else "failed"
    return "passed"


def main(name, report):
    counts = {"passed": 0, "failed": 0, "skipped": 0}
    try:
        cases = ET.parse(report).getroot().iter("testcase")
        for case in cases:
            result = outcome(case)
            counts[result] += 1
            if result == "failed":
                print(f"--- FAILED: {case.get('name')}")
                out = case.findtext("system-out") or ""
                lines = out.rstrip("\n").splitlines()
                print("\n".join(lines[-80:]))
    except (OSError, ET.ParseError) as error:
        print(f"{name}: no report from ctest ({error})")
        counts["failed"] += 1
    print(f"{name}: {counts['passed']} passed, {counts['failed']} failed, "
          f"{counts['skipped']} skipped")
    return 1 if counts["failed"] else 0


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    sys.exit(main(sys.argv[1], sys.argv[2]))
