#!/usr/bin/env bash
# A long fuzz run: fuzz/run.sh BUILD_DIR NAME|all SECONDS [JOBS]
# New inputs collect in BUILD_DIR/../fuzz-corpus/NAME (kept between runs); a crash is written
# there as crash-* (the command to replay it is printed): copy it into fuzz/regressions/NAME/ and
# mend the code, so the tests replay it from then on.
set -euo pipefail
bin=$1 name=$2 seconds=$3 jobs=${4:-1}
here=$(cd "$(dirname "$0")" && pwd)
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$here/lsan.supp}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}
targets=("$name")
[ "$name" = all ] && targets=($(cd "$here" && ls *.cpp | grep -v FuzzSupport | sed 's/\.cpp$//'))
for t in "${targets[@]}"; do
  [ -x "$bin/fuzz_$t" ] || { echo "no fuzz target $t in $bin"; exit 2; }
  work=$(dirname "$bin")/fuzz-corpus/$t
  mkdir -p "$work"
  seeds=("$here/corpus/$t")
  [ -d "$here/regressions/$t" ] && seeds+=("$here/regressions/$t")
  echo "fuzz $t: $seconds s, $jobs job(s), corpus $work"
  parallel=()
  ((jobs > 1)) && parallel=(-fork="$jobs" -ignore_crashes=0)
  "$bin/fuzz_$t" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=4096 -print_final_stats=1 \
    -artifact_prefix="$work/" "${parallel[@]}" "$work" "${seeds[@]}"
done
