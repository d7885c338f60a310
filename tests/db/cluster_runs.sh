#!/usr/bin/env bash
# One test cluster per test run (db/cluster.sh test-start and test-stop): the
# run that started a cluster finds it up when its fixture runs again (ctest
# --repeat), another live run is refused and cannot stop it, and the run's
# own stop stops it. Runs on a cluster of its own in DIR.
set -euo pipefail
cluster=$1
dir=$2
fail() { echo "FAIL: $*" >&2; exit 1; }
server_pid() { head -n 1 "$dir/data/postmaster.pid" 2>/dev/null || true; }
sleep 600 &
other=$!
export DORVA_TEST_RUN_PID=$$
cleanup() {
    kill "$other" 2>/dev/null || true
    bash "$cluster" stop "$dir" >/dev/null 2>&1 || true
}
trap cleanup EXIT

bash "$cluster" test-start "$dir"
first=$(server_pid)
[ -n "$first" ] || fail "no server after test-start"

# The same run again: the cluster is left as it is.
out=$(bash "$cluster" test-start "$dir")
[[ $out == *"already up"* ]] || fail "the same run made the cluster anew: $out"
[ "$(server_pid)" = "$first" ] || fail "the same run restarted the server"

# Another live run: refused with the reason, the cluster untouched.
if DORVA_TEST_RUN_PID=$other bash "$cluster" test-start "$dir" 2>"$dir.err"; then
    fail "another run was not refused"
fi
[[ $(cat "$dir.err") == *"another test run"* ]] || fail "the refusal gives no reason: $(cat "$dir.err")"
[ "$(server_pid)" = "$first" ] || fail "the refused run touched the server"

# Another run's stop leaves it running; the run's own stop stops it.
out=$(DORVA_TEST_RUN_PID=$other bash "$cluster" test-stop "$dir")
[[ $out == *"left running"* ]] || fail "another run's stop did not leave the cluster: $out"
[ "$(server_pid)" = "$first" ] && kill -0 "$first" 2>/dev/null || fail "another run stopped the server"
bash "$cluster" test-stop "$dir"
[ -z "$(server_pid)" ] || fail "the run's own stop left the server running"
rm -f "$dir.err"
echo "PASS"
