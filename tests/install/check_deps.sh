#!/usr/bin/env bash
# tools/deps.sh on the ways a machine can be: run in an empty environment with
# stand-ins for id, dpkg-query, sudo and apt-get on a PATH that holds nothing
# else (but env and true), so that it installs nothing and every kind of user,
# with or without sudo, can be played by root in a test.
# Usage: check_deps.sh SOURCE_DIR WORK_DIR
set -euo pipefail
deps=$1/tools/deps.sh
work=$2
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../support/failures.sh"

rm -rf "$work"
mkdir -p "$work/bin"
bin=$work/bin
ln -s "$(type -P env)" "$bin/env"
ln -s "$(type -P true)" "$bin/true"
# id: the played user's number (FAKE_UID) and name.
cat > "$bin/id" <<'EOF'
#!/bin/bash
case $1 in -u) echo "$FAKE_UID" ;; -un) echo tester ;; esac
EOF
# dpkg-query: every package is installed but those named in FAKE_MISSING.
cat > "$bin/dpkg-query" <<'EOF'
#!/bin/bash
for name in $FAKE_MISSING; do
  [ "$name" = "${!#}" ] && { echo "dpkg-query: no packages found matching $name" >&2; exit 1; }
done
printf 'install ok installed'
EOF
# apt-get: notes each call, with the DEBIAN_FRONTEND it was given.
cat > "$bin/apt-get" <<'EOF'
#!/bin/bash
echo "${DEBIAN_FRONTEND:-} $*" >> "$FAKE_LOG"
EOF
# sudo: runs the command with a cleared environment, as sudo does, or refuses
# as it does for a user who is not in the sudoers file.
cat > "$bin/sudo" <<'EOF'
#!/bin/bash
if [ "$FAKE_SUDO" = refuses ]; then
  echo "tester is not in the sudoers file." >&2
  exit 1
fi
echo "sudo $*" >> "$FAKE_LOG"
exec /usr/bin/env -i PATH="$PATH" FAKE_LOG="$FAKE_LOG" "$@"
EOF
chmod +x "$bin/id" "$bin/dpkg-query" "$bin/apt-get" "$bin/sudo"
bash_path=$(type -P bash)
missing="libjpeg-dev qt6-base-dev"
install="noninteractive install -y --no-install-recommends $missing"
to_run_as_root="    apt-get update && apt-get install --no-install-recommends $missing"

# run UID SUDO MISSING: deps.sh build as user UID, with sudo "works",
# "refuses" or "none" (not installed), while MISSING are not installed; sets
# $status, $out (both streams) and $log (the sudo and apt-get calls). The
# case's $name comes first.
run() {
  rm -f "$work/log"
  [ "$2" = none ] && mv "$bin/sudo" "$bin/sudo.off"
  status=0
  out=$(env -i PATH="$bin" FAKE_UID="$1" FAKE_SUDO="$2" FAKE_MISSING="$3" FAKE_LOG="$work/log" \
        "$bash_path" "$deps" build 2>&1) || status=$?
  [ -e "$bin/sudo.off" ] && mv "$bin/sudo.off" "$bin/sudo"
  log=$(cat "$work/log" 2>/dev/null || true)
  echo "== $name: status $status"
}

expect_status() { [ "$status" -eq "$1" ] || fail "$name: status $status, expected $1; output: $out"; }
expect_log() { [ "$log" = "$1" ] || fail "$name: the calls were [$log], expected [$1]"; }
expect_out() { grep -qF -- "$1" <<<"$out" || fail "$name: the output lacks '$1': $out"; }

name="nothing missing"
run 1000 none ""
expect_status 0
expect_log ""

name="root"
run 0 none "$missing"
expect_status 0
expect_log " update
$install"

name="a user with sudo"
run 1000 works "$missing"
expect_status 0
expect_log "sudo true
sudo apt-get update
 update
sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends $missing
$install"

name="a user without sudo"
run 1000 none "$missing"
expect_status 1
expect_log ""
expect_out "sudo is not installed"
expect_out "$to_run_as_root"

name="a user whom sudo refuses"
run 1000 refuses "$missing"
expect_status 1
expect_log ""
expect_out "not in the sudoers file"
expect_out "sudo did not let tester run commands as root"
expect_out "$to_run_as_root"

name="an unknown task"
status=0
out=$(env -i PATH="$bin" "$bash_path" "$deps" bogus 2>&1) || status=$?
expect_status 2
expect_out "usage: tools/deps.sh"

[ "$failures" -eq 0 ] || { echo "$failures checks of tools/deps.sh failed" >&2; exit 1; }
echo "tools/deps.sh installs what is missing, or says what root must run."
