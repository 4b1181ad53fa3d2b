#!/usr/bin/env bash
# Fails when a records entry point that stores a document has no hostile-caller cases, or
# when one is not listed: every name of programs/tests/document-saves.txt must stand as
#   .entryPoint = "<name>"
# in some *HostileCallerTest.cpp of the tree, and as
#   .amountsOf = "<name>"
# there too (its table of every amount, count and quantity it takes tried outside its
# window's range, billing::testing::AmountTable; one that takes none says why with
# .takesNone), its header must still declare it, and every
# function named Save_* or saveNew* declared in a *Records.h of programs/ must be listed
# (one that saves a master, not a document, is listed with a "-" before its name).
# Usage: check-hostile-callers.sh [source root] | --self-test
set -euo pipefail
. "$(dirname "$0")/self-test.sh"

LIST=programs/tests/document-saves.txt

# The names a designator of the hostile-caller tests gives: .<designator> = "<name>".
named_in_tests() {
  find "$1" \( -name build -o -name .git \) -prune -o -type f -name '*HostileCallerTest.cpp' -print0 |
    xargs -0 -r grep -hoE "\\.$2[[:space:]]*=[[:space:]]*\"[A-Za-z_0-9]+\"" |
    sed -E 's/.*"([A-Za-z_0-9]+)"/\1/' | sort -u || true
}

check() {
  local root=$1 found=0 name header declared covered
  if [ ! -f "$root/$LIST" ]; then
    echo "$LIST: missing" >&2
    return 1
  fi
  covered=$(named_in_tests "$root" entryPoint)
  amounts=$(named_in_tests "$root" amountsOf)
  local -A listed=()
  while read -r name header; do
    [[ -z $name || $name == \#* ]] && continue
    local master=
    if [[ $name == -* ]]; then
      # Named like a save, but of a master: listed, no document to cover.
      name=${name#-}
      master=1
    fi
    listed[$name]=1
    if [ -z "$header" ] || ! grep -qE "\\b$name[[:space:]]*\\(" "$root/$header" 2>/dev/null; then
      echo "$LIST: $name: not declared in ${header:-(no header named)}"
      found=1
    fi
    if [ -z "$master" ] && ! grep -qxF "$name" <<<"$covered"; then
      echo "$LIST: $name ($header): no hostile caller (.entryPoint = \"$name\" in a *HostileCallerTest.cpp)"
      found=1
    fi
    if [ -z "$master" ] && ! grep -qxF "$name" <<<"$amounts"; then
      echo "$LIST: $name ($header): no amounts table (.amountsOf = \"$name\" in a *HostileCallerTest.cpp)"
      found=1
    fi
  done <"$root/$LIST"
  # Save-like entry points declared by the programs' records headers.
  while IFS= read -r declared; do
    header=${declared%%:*}
    name=${declared##*:}
    if [ -z "${listed[$name]:-}" ]; then
      echo "${header#"$root"/}: $name stores a document and is not in $LIST"
      found=1
    fi
  done < <(find "$root/programs" \( -name tests -o -name build \) -prune -o -type f -name '*Records.h' -print0 2>/dev/null |
             xargs -0 -r grep -oE '\b(Save_[A-Za-z0-9_]+|saveNew[A-Z][A-Za-z0-9_]*)[[:space:]]*\(' |
             sed -E 's/[[:space:]]*\($//' | sort -u)
  return $found
}

self_test() {
  local tree
  tree=$(mktemp -d)
  trap 'rm -rf "$tree"' RETURN
  mkdir -p "$tree/programs/tests" "$tree/programs/op/billing/tests" "$tree/programs/lab/invoice/tests"
  printf '# saves\nSave_NewOPBill programs/op/billing/OPBillRecords.h\nsaveNewInvoice programs/lab/invoice/InvoiceRecords.h\n' \
    >"$tree/$LIST"
  printf 'qint32 Save_NewOPBill(OPBill& bill);\nbool Delete_OPBill(qint32 no);\n' >"$tree/programs/op/billing/OPBillRecords.h"
  printf 'qint32 saveNewInvoice(const Invoice& invoice);\nqint32 saveNewLabDoctor(const Doctor& d);\n' \
    >"$tree/programs/lab/invoice/InvoiceRecords.h"
  printf -- '-saveNewLabDoctor programs/lab/invoice/InvoiceRecords.h\n' >>"$tree/$LIST"
  printf 'const Case cases[] = {{.entryPoint = "Save_NewOPBill"}};\nAmountTable t{.amountsOf = "Save_NewOPBill"};\n' \
    >"$tree/programs/op/billing/tests/OPBillHostileCallerTest.cpp"
  printf 'Hostile h{.entryPoint  =  "saveNewInvoice", .refused = true};\n' \
    >"$tree/programs/lab/invoice/tests/InvoiceHostileCallerTest.cpp"
  # An amounts table may stand in a file of its own (a helper's table beside another's test).
  printf 'AmountTable t{.amountsOf =  "saveNewInvoice", .fields = {}};\n' \
    >"$tree/programs/lab/invoice/tests/InvoiceAmountsHostileCallerTest.cpp"
  passes_sound check "$tree" "passed: every listed save covered, every declared save listed" || return 1
  refuses_each check "$tree" \
      'programs/op/billing/OPBillRecords.h|qint32 Save_NewOPDue(OPDue& due);|not in' \
      'programs/lab/invoice/InvoiceRecords.h|bool saveNewResult(Result& r);|not in' \
      'programs/tests/document-saves.txt|Update_OPBill programs/op/billing/OPBillRecords.h|not declared' \
      'programs/tests/document-saves.txt|Save_Missing|not declared' \
      'programs/op/billing/OPBillRecords.h|qint32 Save_OPDue(OPDue& due);|not in' || return 1
  # A listed save whose amounts table is gone, or only named in a test of another kind.
  mv "$tree/programs/lab/invoice/tests/InvoiceAmountsHostileCallerTest.cpp" "$tree/programs/lab/invoice/tests/InvoiceAmountsTest.cpp"
  if output=$(check "$tree" 2>&1) || [[ $output != *"saveNewInvoice"*"no amounts table"* ]]; then
    echo "self-test: a save without an amounts table was not refused: $output" >&2
    return 1
  fi
  echo "refused (no amounts table): saveNewInvoice's table named only outside a *HostileCallerTest.cpp"
  mv "$tree/programs/lab/invoice/tests/InvoiceAmountsTest.cpp" "$tree/programs/lab/invoice/tests/InvoiceAmountsHostileCallerTest.cpp"
  # A listed save whose hostile caller is gone, or only named in a test of another kind.
  mv "$tree/programs/lab/invoice/tests/InvoiceHostileCallerTest.cpp" "$tree/programs/lab/invoice/tests/InvoiceTest.cpp"
  if output=$(check "$tree" 2>&1) || [[ $output != *"saveNewInvoice"*"no hostile caller"* ]]; then
    echo "self-test: a save without a hostile caller was not refused: $output" >&2
    return 1
  fi
  echo "refused (no hostile caller): saveNewInvoice named only outside a *HostileCallerTest.cpp"
  echo "self-test passed"
}

if [ "${1:-}" = --self-test ]; then
  self_test
else
  check "${1:-$(cd "$(dirname "$0")/.." && pwd)}"
fi
