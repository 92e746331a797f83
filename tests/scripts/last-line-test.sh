#!/usr/bin/env bash
# scripts/last-line as scripts/build-web runs the web libraries' build, inside a log redirected the way
# `./test > log 2>&1` does it: the log keeps every line before, during and after, the last line comes
# back on stdout, and a failing command's status comes through.
#   tests/scripts/last-line-test.sh SOURCE_DIR
set -uo pipefail
root=$1
work=$(mktemp -d) || exit 1
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAILED: $*"
  exit 1
}

cat >"$work/noisy" <<'SCRIPT'
#!/usr/bin/env bash
for i in $(seq 1 3000); do echo "progress $i"; done
echo "/the/prefix"
SCRIPT
chmod +x "$work/noisy"
{
  echo "before"
  got=$("$root/scripts/last-line" "$work/noisy")
  echo "after: $got"
} >"$work/log" 2>&1

[ "$(tr -d '\000' <"$work/log" | wc -c)" -eq "$(wc -c <"$work/log")" ] || fail "the log holds zero bytes"
[ "$(head -n 1 "$work/log")" = "before" ] || fail "the line before is gone: $(head -c 80 "$work/log")"
[ "$(grep -c '^progress [0-9]*$' "$work/log")" -eq 3000 ] || fail "progress lines are missing"
[ "$(grep -c '' "$work/log")" -eq 3003 ] || fail "the log has $(grep -c '' "$work/log") lines, not 3003"
[ "$(tail -n 1 "$work/log")" = "after: /the/prefix" ] || fail "the last line reads: $(tail -n 1 "$work/log")"

"$root/scripts/last-line" bash -c 'echo partial; exit 7' >/dev/null 2>&1
status=$?
[ "$status" -eq 7 ] || fail "a command that failed with 7 gave $status"
echo "last-line: a redirected log keeps all 3003 lines; a failure keeps its status"
