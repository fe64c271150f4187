#!/bin/sh
# The fuzz targets of the settings text layer and of Parse_Number/Parse_Long,
# each for as long as asked (default 10 minutes each):
#   bench/fuzz.sh [SECONDS]
# The corpus grows in a folder of the run's own, which is kept only when a
# property breaks; the seeds in tests/fuzz/corpus/ stay as they are.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
exec "$root/tests/fuzz/run_fuzz.sh" "-max_total_time=${1:-600}"
