#!/usr/bin/env bash
# The Debian package tested as a shop installs it: built by scripts/package.sh, its contents and
# control fields read with dpkg-deb, lintian run over it, installed with apt-get, the installed
# programs, help texts, manual pages and bash completion used from their installed places only
# (no build folder on PATH), then purged, leaving no file of the package behind.
# Ends with "package: N passed, M failed", or "package: skipped: REASON" (status 0) on a machine
# where it cannot install packages.
# Usage: scripts/package_test.sh
set -uo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
programs=(mrqpmenu mrqpwt mrqprd mrqppt mrqpconv mrqpimage mrqpcheck mrqpcsv mrqpdiff
          mrqpfleet mrqplog mrqpsim)

sudo=""
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null 2>&1 || ! sudo -n true 2>/dev/null; then
    echo "package: skipped: cannot install packages here (not root, and no sudo without a password)"
    exit 0
  fi
  sudo="sudo -n"
fi
if dpkg-query -W -f='${Status}' mrqp 2>/dev/null | grep -q "install ok installed"; then
  echo "package: skipped: mrqp is installed on this machine already, and the test would remove" \
       "it (apt-get purge mrqp first)"
  exit 0
fi

# What the test itself runs; scripts/package.sh installs what the build needs.
need=()
have_pkg() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }
for p in lintian tmux man-db bash-completion binutils; do
  have_pkg "$p" || need+=("$p")
done
if [ ${#need[@]} -gt 0 ]; then
  echo "Installing: ${need[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${need[@]}" >/dev/null
fi

passed=0
failed=0
pass() { passed=$((passed + 1)); }
fail() { failed=$((failed + 1)); echo "FAILED: $*"; }
check() {  # check "what" COMMAND...: passes when the command succeeds
  local what=$1
  shift
  if "$@"; then pass; else fail "$what"; fi
}
finish() { echo "package: $passed passed, $failed failed"; [ "$failed" -eq 0 ]; exit; }

work=$(mktemp -d)
installed=0
tmux_socket="mrqp-package-test-$$"
cleanup() {
  tmux -L "$tmux_socket" kill-server 2>/dev/null
  [ -n "${sim:-}" ] && kill "$sim" 2>/dev/null
  if [ "$installed" = 1 ]; then
    DEBIAN_FRONTEND=noninteractive $sudo apt-get purge -y -qq mrqp >/dev/null 2>&1
  fi
  rm -rf "$work"
}
trap cleanup EXIT

echo "== package build"
if ! "$here/scripts/package.sh" >"$work/build.log" 2>&1; then
  tail -n 40 "$work/build.log"
  fail "scripts/package.sh builds the package"
  finish
fi
version=$(sed -n 's/^project(mrqp VERSION \([0-9.]*\).*/\1/p' "$here/CMakeLists.txt")
arch=$(dpkg --print-architecture)
deb=$here/build/package/mrqp_${version}_${arch}.deb
check "scripts/package.sh makes $deb" test -f "$deb"
[ -f "$deb" ] || finish

echo "== control fields"
field() { dpkg-deb --field "$deb" "$1"; }
check "Package is mrqp" test "$(field Package)" = mrqp
check "Version is the project's $version" test "$(field Version)" = "$version"
check "Architecture is $arch" test "$(field Architecture)" = "$arch"
check "a Description" test -n "$(field Description)"

echo "== contents"
dpkg-deb --contents "$deb" | awk '{ print $6 }' | sed 's|^\./|/|; s|/$||' | sort >"$work/contents"
has() { grep -qxF "$1" "$work/contents"; }
bins=$(grep '^/usr/bin/.' "$work/contents" | sed 's|^/usr/bin/||' | sort | tr '\n' ' ')
want=$(printf '%s\n' "${programs[@]}" | sort | tr '\n' ' ')
check "/usr/bin holds the programs and nothing else: $bins" test "$bins" = "$want"
for p in "${programs[@]}"; do
  check "$p's manual page, compressed" has "/usr/share/man/man1/$p.1.gz"
  check "$p's bash completion" has "/usr/share/bash-completion/completions/$p"
done
for f in "$here"/help/*.hlp; do
  check "help text $(basename "$f")" has "/usr/share/mrqp/help/$(basename "$f")"
done
for f in README.md.gz copyright changelog.gz examples/FIRE1.MQP examples/PATROL.MQP \
         examples/TWOCH.MQP examples/README.md examples/refused/OLDFIRE1.MQP; do
  check "/usr/share/doc/mrqp/$f" has "/usr/share/doc/mrqp/$f"
done
check "nothing outside /usr" test -z "$(grep -v '^/usr\(/\|$\)' "$work/contents" | grep -vx '/\?')"

echo "== dependencies"
# Depends names exactly the packages of the shared libraries the programs are linked with.
mkdir -p "$work/root"
dpkg-deb -x "$deb" "$work/root"
for p in "${programs[@]}"; do
  objdump -p "$work/root/usr/bin/$p" | awk '$1 == "NEEDED" { print $2 }'
done | sort -u >"$work/needed"
: >"$work/libpkgs"
while read -r lib; do
  path=$(ldconfig -p | awk -v l="$lib" '$1 == l { print $NF; exit }')
  owner=""
  for c in "$path" "$(readlink -f "$path")" "${path#/usr}" "/usr${path#/usr}"; do
    owner=$(dpkg -S "$c" 2>/dev/null | head -n 1 | cut -d: -f1)
    [ -n "$owner" ] && break
  done
  [ -n "$owner" ] || owner="(no package for $lib)"
  echo "$owner" >>"$work/libpkgs"
done <"$work/needed"
sort -u -o "$work/libpkgs" "$work/libpkgs"
field Depends | tr ',' '\n' | sed 's/(.*)//; s/|.*//; s/ //g' | grep -v '^$' | sort -u >"$work/depends"
check "Depends ($(tr '\n' ' ' <"$work/depends")) is the libraries' packages" \
  test "$(cat "$work/depends")" = "$(cat "$work/libpkgs")"

echo "== lintian"
lintian --tag-display-limit 0 "$deb" >"$work/lintian" 2>&1
sed 's/^/  /' "$work/lintian"
check "lintian finds no error" test -z "$(grep '^E:' "$work/lintian")"

echo "== install"
if DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "$deb" >"$work/install.log" 2>&1; then
  installed=1
  pass
else
  cat "$work/install.log"
  fail "apt-get install $deb"
  finish
fi

# From here on only the installed paths: a PATH without any build folder, a scratch folder.
export PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin
shop=$work/shop
mkdir -p "$shop"
cd "$shop" || exit 1
cp /usr/share/doc/mrqp/examples/*.MQP .
for p in "${programs[@]}"; do
  check "$p is /usr/bin/$p" test "$(command -v "$p")" = "/usr/bin/$p"
  check "$p --version tells $version" grep -q "$version" <("$p" --version 2>&1)
done
check "man -w mrqpwt finds the installed page" \
  test "$(man -w mrqpwt 2>/dev/null)" = /usr/share/man/man1/mrqpwt.1.gz

tmux_run() {  # tmux_run NAME COMMAND: runs COMMAND in a new 80x25 session, its status to NAME.status
  tmux -L "$tmux_socket" -f /dev/null new-session -d -s "$1" -x 80 -y 25 -c "$shop" \
    "env TERM=xterm MRQP_COM1='$shop/radio' $2; echo \$? >'$work/$1.status'; sleep 600"
}
screen_of() { tmux -L "$tmux_socket" capture-pane -p -t "$1"; }
wait_screen() {  # wait_screen SESSION TEXT: waits up to a minute for TEXT on the screen
  local i
  for i in $(seq 600); do
    screen_of "$1" | grep -qF "$2" && return 0
    sleep 0.1
  done
  screen_of "$1"
  return 1
}
wait_gone() {  # wait_gone SESSION TEXT: waits up to a minute for TEXT to leave the screen
  local i
  for i in $(seq 600); do
    screen_of "$1" | grep -qF "$2" || return 0
    sleep 0.1
  done
  screen_of "$1"
  return 1
}
wait_status() {  # wait_status NAME: the exit status of the command tmux_run NAME ran
  local i
  for i in $(seq 1200); do
    [ -s "$work/$1.status" ] && { cat "$work/$1.status"; return 0; }
    sleep 0.1
  done
  echo "none"
}

echo "== the menu"
tmux_run menu mrqpmenu
check "mrqpmenu lists the folder's personalities" wait_screen menu FIRE1
tmux -L "$tmux_socket" send-keys -t menu F9
check "F9 shows the installed help text" wait_screen menu "PERSONALITY NAMES"
tmux -L "$tmux_socket" send-keys -t menu Escape
check "Esc closes the help text" wait_gone menu "PERSONALITY NAMES"
tmux -L "$tmux_socket" send-keys -t menu F10
check "F10 ends the menu" test "$(wait_status menu)" != none

echo "== programming, reading back and the log"
mrqpsim --model Scan16 --link "$shop/radio" >"$work/sim.log" 2>&1 &
sim=$!
for _ in $(seq 600); do [ -e "$shop/radio" ] && break; sleep 0.1; done
check "mrqpsim links a radio" test -e "$shop/radio"
before=$(sha256sum FIRE1.MQP)
tmux_run write "mrqpwt FIRE1.MQP TXTGSW_FIX FFFFFFFFFFFFFFFF"
check "mrqpwt programs and verifies the radio (status 1)" test "$(wait_status write)" = 1
check "programming wrote the date into FIRE1.MQP" test "$(sha256sum FIRE1.MQP)" != "$before"
tmux_run read "mrqprd BACK.MQP"
check "mrqprd reads the radio into BACK.MQP (status 1)" test "$(wait_status read)" = 1
check "BACK.MQP is a personality (1278 bytes)" test "$(stat -c %s BACK.MQP 2>/dev/null)" = 1278
mrqplog list >"$work/list" 2>&1
check "mrqplog list shows both runs" test "$(grep -c 'FIRE1.MQP\|BACK.MQP' "$work/list")" -ge 2
kill "$sim" 2>/dev/null
wait "$sim" 2>/dev/null
sim=""

echo "== bash completion"
completion=$(bash --norc --noprofile -c '
  source /usr/share/bash-completion/bash_completion
  if declare -F _comp_load >/dev/null; then _comp_load mrqplog; else __load_completion mrqplog; fi
  fn=$(complete -p mrqplog | sed -n "s/.*-F \([^ ]*\).*/\1/p")
  COMP_WORDS=(mrqplog l); COMP_CWORD=1; COMP_LINE="mrqplog l"; COMP_POINT=${#COMP_LINE}
  "$fn" mrqplog l mrqplog
  printf "%s\n" "${COMPREPLY[@]}"' 2>&1)
offered=" $(echo $completion) "
check "mrqplog l offers list, not show (offered:$offered)" \
  test "${offered/ list /}" != "$offered" -a "${offered/ show /}" = "$offered"

echo "== purge"
cd "$work" || exit 1
if DEBIAN_FRONTEND=noninteractive $sudo apt-get purge -y -qq mrqp >"$work/purge.log" 2>&1; then
  installed=0
  pass
else
  cat "$work/purge.log"
  fail "apt-get purge mrqp"
fi
check "dpkg knows no mrqp any more" test -z "$(dpkg-query -W -f='${Status}' mrqp 2>/dev/null | grep -v not-installed)"
left=()
while read -r f; do
  [ -z "$f" ] || [ "$f" = / ] && continue
  if [ -L "$f" ] || [ -f "$f" ]; then left+=("$f"); fi
  case "$f" in
    /usr/share/mrqp*|/usr/share/doc/mrqp*) [ -d "$f" ] && left+=("$f") ;;
  esac
done <"$work/contents"
check "no file of the package is left: ${left[*]:-}" test ${#left[@]} -eq 0
finish
