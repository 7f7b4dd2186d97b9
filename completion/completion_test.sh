#!/usr/bin/env bash
# The bash completion of the suite's programs, against the programs of the build tree: what
# is offered for a command line typed so far.
# Usage: completion_test.sh COMPLETION_SCRIPT BIN_DIR
set -uo pipefail
script=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
bin=$(cd "$2" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export PATH="$bin:$PATH"
# shellcheck source=/dev/null
source "$script"

# A folder of personality files in both cases, other files, a folder, and a folder whose
# mrqp.ovr names the extension PER.
cd "$work" || exit 1
head -c 1278 /dev/zero >FIRE1.MQP
head -c 1278 /dev/zero >lower.mqp
: >notes.txt
: >plan.csv
: >PLAN2.CSV
mkdir -p sub own
: >own/A.PER
: >own/b.per
: >own/C.MQP
printf 'PER\0\0\0\1\0\1\0\1\0' >own/mrqp.ovr

passed=0
failed=0
offered() {  # the words offered for the command line "$@", the last word being completed
  COMP_WORDS=("$@")
  COMP_CWORD=$(($# - 1))
  COMPREPLY=()
  _mrqp
  printf '%s\n' "${COMPREPLY[@]}" | sort | tr '\n' ' ' | sed 's/ $//'
}
check() {  # check exact|has|lacks "WORDS" COMMAND LINE...
  local how=$1 want=$2 got w ok=1
  shift 2
  got=$(offered "$@")
  case $how in
    exact) [ "$got" = "$(printf '%s\n' $want | sort | tr '\n' ' ' | sed 's/ $//')" ] || ok=0 ;;
    has) for w in $want; do [[ " $got " == *" $w "* ]] || ok=0; done ;;
    lacks) for w in $want; do [[ " $got " != *" $w "* ]] || ok=0; done ;;
  esac
  if [ "$ok" = 1 ]; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    echo "FAILED: '$*' should offer ($how) '$want', offers '$got'"
  fi
}

models="Scan16 Consolidated Standard2 Standard8 Plus2 Plus8"
# Subcommands, from the usage lines.
check has "list" mrqplog l
check lacks "show export restore" mrqplog l
check exact "export import" mrqpcsv ""
check exact "decode dump encode" mrqpimage ""
# Options, from the help text, also those of one subcommand only.
check has "--help --version" mrqpmenu -
check has "--ani --failed --model --since --limit --file" mrqplog list --
check has "--csv -o --ani --failed" mrqplog export -
check has "--into --new --size --plus --band --extended --force" mrqpcsv import plan.csv --
check lacks "--into --new" mrqpcsv export FIRE1.MQP -
check has "--radio --port --all" mrqpdiff --
check has "--model --capacity --memory --pace --sessions" mrqpsim --
# Option values: alternatives written in the help, models, capacities.
check exact "1 2" mrqpdiff --radio --port ""
check exact "1 2" mrqpfleet FIRE1.MQP --port ""
check exact "136-153 150-174 403-440 440-470 470-512" mrqpcsv import plan.csv --new X.MQP --band ""
check exact "yes no" mrqpcsv import plan.csv --new X.MQP --plus ""
check exact "full standard" mrqpimage dump radio.bin --layout ""
check exact "$models" mrqpsim --model ""
check exact "Plus2 Plus8" mrqplog list --model P
check exact "2 4 8 16" mrqpsim --capacity ""
check exact "$models" mrqpimage encode FIRE1.MQP ""
# Personality files by the folder's extension in any case, and folders; other files not.
check exact "FIRE1.MQP lower.mqp own sub NONE" mrqpwt ""
check exact "FIRE1.MQP" mrqpwt F
check exact "FIRE1.MQP lower.mqp own sub" mrqpcheck FIRE1.MQP ""
check exact "own/A.PER own/b.per" mrqpcheck own/
check exact "FIRE1.MQP lower.mqp own sub" mrqpcsv import plan.csv --into ""
# The radio programs' fixed words, after the words typed before them.
check exact "TXTGSW_FIX NO_TXTGSW_FIX" mrqpwt FIRE1.MQP ""
check exact "RADIO_VER_ID" mrqpwt NONE ""
check exact "/H" mrqprd BACK.MQP ""
# CSV files and any file where the help names one.
check exact "plan.csv PLAN2.CSV own sub" mrqpcsv import ""
check has "notes.txt plan.csv FIRE1.MQP" mrqplog export -o ""
check has "notes.txt" mrqpsim --log n
# Nothing where nothing can be known (a run number) or nothing is taken.
check exact "" mrqplog show ""
check exact "" mrqpmenu ""

# A program that gains a subcommand and an option: both are offered without a change to the
# completion.
mkdir -p "$work/newer"
cat >"$work/newer/mrqplog" <<'EOF'
#!/bin/sh
cat <<'TEXT'
usage: mrqplog list [--ani N]
       mrqplog report --fleet NAME [--resume] [--port 1|2]
Lists the runs.
TEXT
EOF
chmod +x "$work/newer/mrqplog"
check exact "report" "$work/newer/mrqplog" r
check exact "--fleet --resume --port" "$work/newer/mrqplog" report --
check exact "1 2" "$work/newer/mrqplog" report --port ""
# A program that cannot be run gets nothing, and no error.
check exact "" "$work/missing/mrqplog" l

echo "completion: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
