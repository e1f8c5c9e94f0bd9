# Sourced by the shell checks: fail MESSAGE reports one failed check and
# counts it, so that a check goes on and reports every fault it finds;
# $failures holds the count.
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
