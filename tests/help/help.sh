#!/usr/bin/env bash
# Every help and usage text: how it exits, where it prints, and a word it must hold.
# tests/help/help.sh PROGRAM DEV
set -uo pipefail
program=$1 dev=$2
failed=0
# command | exit status | stream with the text | text it must hold
cases=(
  "$program --help|0|out|mapleday tour --out DIR"
  "$program --help|0|out|docs/driver.md"
  "$program -h|0|out|--record FILE"
  "$program help|0|out|--shots DIR"
  "$program --seed 3 --help|0|out|--headless"
  "$program --headless --help|0|out|--monkey N"
  "$program --headless --seed 2 --help|0|out|docs/driver.md"
  "$program tour --help|0|out|contact_sheet.png"
  "$program tour|2|err|--out DIR"
  "$program assets --help|0|out|--check DIR"
  "$program --no-such-option|2|err|see --help"
  "$dev help|0|out|configurations"
  "$dev help|0|out|release"
  "$dev --help|0|out|fuzz NAME"
  "$dev|2|err|fuzz NAME"
  "$dev no-such-command|2|err|unknown command no-such-command"
  "$dev fuzz no-such-target|2|err|no fuzz target no-such-target"
  "$dev fuzz|2|err|name a fuzz target"
)
for c in "${cases[@]}"; do
  IFS='|' read -r command status stream text <<<"$c"
  out=$($command 2>/dev/null </dev/null)
  got=$?
  err=$($command 2>&1 >/dev/null </dev/null)
  [ "$stream" = out ] && seen=$out || seen=$err
  if [ "$got" != "$status" ] || [[ "$seen" != *"$text"* ]]; then
    echo "FAIL: $command: exit $got (want $status), std$stream lacks \"$text\":"
    echo "$seen" | head -5
    failed=1
  fi
done
# One line each: no help line runs past 100 columns.
long=$($program --help | awk 'length > 100')
[ -z "$long" ] || { echo "FAIL: help lines over 100 columns:"; echo "$long"; failed=1; }
exit $failed
