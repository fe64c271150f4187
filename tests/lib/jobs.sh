# Sourced by the project's shell scripts: how many builds and tests run side
# by side, BRIZEL_JOBS: one a processor, at least 2 and at most 6 (the
# machines that run the tests are shared).
BRIZEL_JOBS=$(nproc)
if [ "$BRIZEL_JOBS" -gt 6 ]; then BRIZEL_JOBS=6; fi
if [ "$BRIZEL_JOBS" -lt 2 ]; then BRIZEL_JOBS=2; fi
