# Checks shared by the end-to-end roads; sourced, not run.

fail() { echo "FAILED: $*" >&2; exit 1; }

# Every given original has come back in the working directory byte for byte.
expect_sources_as_original() {
  local f name
  for f in "$@"; do
    name=$(basename "$f")
    cmp "$f" "$name" || {
      diff "$f" "$name" || true
      fail "$name differs from the original after cleaning"
    }
  done
}

# Cleaning took away the runtime, the interface units (and any further files
# given) and left no backup behind.
expect_nothing_of_ours_left() {
  local f
  for f in libquelmar64.so libdorvanic64.so Mevlor.pas MevlorBody.inc MevlorDialogs.inc "$@"; do
    [[ ! -e $f ]] || fail "$f left after clean"
  done
  if compgen -G "*_SAV" > /dev/null; then fail "backup files left"; fi
}
