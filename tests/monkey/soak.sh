#!/usr/bin/env bash
# The monkey soak: LOGIC logic-only events and DRAWN drawn events over all screens, split over
# parallel runs with seeds of their own, with a progress line. A fault prints the run's seed and
# its last events; the per-screen summary adds up all runs. Memory must stay flat in each run.
# Run it on a quiet machine: a frame over 1 s of wall time is a fault, and a machine busy with
# other work can stretch a frame that far.
#   soak.sh PROGRAM [LOGIC] [DRAWN]      (defaults 1000000 and 100000)
#   SOAK_JOBS=N   parallel runs (default: the number of cores)
#   SOAK_SEED=N   seed of the first run (default: from the clock); run k uses SEED + k
set -uo pipefail

program=$1
logic=${2:-1000000}
drawn=${3:-100000}
jobs=${SOAK_JOBS:-$(nproc)}
seed=${SOAK_SEED:-$(($(date +%s) % 100000))}
# growth of the most resident memory from the first half of a run to the second, in MB, judged
# for runs of 5000 events or more. Under AddressSanitizer resident memory also holds its
# quarantine (kept small here) and screens first seen late, so only gross growth counts; the
# unit test Monkey.MemoryStaysFlat measures the live heap exactly.
grow_limit=${SOAK_MEMORY_MB:-96}
# Leaks are checked as each run ends; the program carries the suppressions (tests/lsan.supp).
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:quarantine_size_mb=32}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

out=build/soak/$(date -u +%Y%m%d-%H%M%S)
mkdir -p "$out"
# an empty script: the monkey starts at once, on the splash screen
start="$out/start.txt"
echo "# the monkey starts at once" >"$start"
echo "soak: $logic logic events and $drawn drawn events in $jobs runs each, seeds from $seed, logs in $out"

failed=0

# run_part NAME EVENTS [OPTIONS...]
run_part() {
  local name=$1 events=$2
  shift 2
  local share=$(((events + jobs - 1) / jobs)) pids=() k
  local step=$((share / 50 > 0 ? share / 50 : 1))
  for ((k = 0; k < jobs; k++)); do
    "$program" --headless "$@" --script "$start" --monkey "$share" --seed $((seed + k)) --progress "$step" \
      >"$out/$name-$k.out" 2>"$out/$name-$k.err" &
    pids+=($!)
  done
  local began=$SECONDS running=$jobs
  while ((running > 0)); do
    sleep 10
    running=0
    for pid in "${pids[@]}"; do kill -0 "$pid" 2>/dev/null && running=$((running + 1)); done
    local done_events
    done_events=$(for ((k = 0; k < jobs; k++)); do
      grep -o '^monkey: [0-9]* of' "$out/$name-$k.err" | tail -1 | grep -o '[0-9]*' || echo 0
    done | awk '{s += $1} END {print s + 0}')
    echo "soak $name: $done_events of $((share * jobs)) events, $((jobs - running)) of $jobs runs over, $((SECONDS - began)) s"
  done
  for ((k = 0; k < jobs; k++)); do
    wait "${pids[$k]}"
    local status=$?
    if ((status != 0)) || grep -q 'runtime error\|ERROR: AddressSanitizer\|ERROR: LeakSanitizer' "$out/$name-$k.err"; then
      failed=1
      echo "soak $name: FAULT in run $k, seed $((seed + k)), exit $status; the end of its report:"
      grep -v '^monkey: [0-9]* of' "$out/$name-$k.err" | tail -40 | sed 's/^/  | /'
      echo "  again: $program --headless $* --script $start --monkey $share --seed $((seed + k))"
    fi
    local memory
    memory=$(grep -o 'at most [0-9.]* MB in the first half, [0-9.]* MB' "$out/$name-$k.out" | grep -o '[0-9.]*' | tr '\n' ' ')
    if ((share >= 5000)) && [ -n "$memory" ] && awk -v m="$memory" -v l="$grow_limit" 'BEGIN {split(m, a, " "); exit !(a[2] - a[1] > l)}'; then
      failed=1
      echo "soak $name: run $k (seed $((seed + k))) grew from $(echo $memory | cut -d' ' -f1) to $(echo $memory | cut -d' ' -f2) MB"
    fi
  done
  echo "soak $name: events per screen over all runs:"
  cat "$out/$name"-*.out | awk '
    /^monkey screen .*: [0-9]+ events/ {name = $3; sub(":", "", name); events[name] += $4; faults[name] += $6}
    /^monkey screen .*: never reached/ {name = $3; sub(":", "", name); never[name]++}
    END {
      for (n in events) printf "  %-24s %9d events, %d faults\n", n, events[n], faults[n]
      for (n in never) if (!(n in events)) printf "  %-24s never reached\n", n
    }' | sort
}

run_part logic "$logic" --no-render
run_part drawn "$drawn"
if ((failed)); then
  echo "soak: FAILED (logs in $out)"
  exit 1
fi
echo "soak: passed (logs in $out)"
