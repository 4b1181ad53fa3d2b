#!/usr/bin/env bash
# Fails when records code makes a runtime::AppError, the error of a fault of the program,
# that is not marked as one: a refusal thrown as AppError reaches the user as "UnHandled
# Error Occured" and the error log as a fault, where it must be told in the window's
# words (db::SaveRefused, or one of its kinds). Records code is every file outside the
# tests that holds saves' rules:
#   - `*Records.*`, `*Books*`, `*Routines*` and what is in shared/accounts/;
#   - the numbering, the vouchers, the amount in words and the gathering of an admission's
#     charges, which saves and windows call to refuse entries;
#   - any file that refuses with db::SaveRefused (or SaveOutcome::refused) anywhere.
# In it every AppError made (`throw AppError(…)`, `return runtime::AppError{…}`) must say,
# on its line or the line before, that it is a "fault of the program" in a comment; a
# class derived from AppError is refused outright.
# Usage: check-refusals.sh [source root] | --self-test
set -euo pipefail
. "$(dirname "$0")/self-test.sh"

NAME='(runtime::)?AppError'
MADE="(^|[^A-Za-z0-9_:])${NAME}[[:space:]]*[({]"
DERIVED="(public|protected|private)[[:space:]]+${NAME}([^A-Za-z0-9_]|$)"
NAMED_FILES=(programs/ip/billstatus/ChargeGathering.cpp runtime/Vouchers.cpp runtime/Numbering.cpp
             shared/masters/AmountText.cpp)

# Prints, NUL-separated, every file of records code under the root $1.
records_code() {
  local root=$1 file
  {
    find "$root" \( -name build -o -name .git -o -name tests \) -prune -o -type f \
         \( -name '*.cpp' -o -name '*.h' \) \
         \( -name '*Records.*' -o -name '*Books*' -o -name '*Routines*' -o -path "$root/shared/accounts/*" \) -print0
    for file in "${NAMED_FILES[@]}"; do
      [ -f "$root/$file" ] && printf '%s\0' "$root/$file"
    done
    find "$root" \( -name build -o -name .git -o -name tests \) -prune -o -type f \
         \( -name '*.cpp' -o -name '*.h' \) -print0 \
      | xargs -0 -r grep -lZE '(SaveRefused|SaveOutcome::refused)[[:space:]]*[({]' || true
  } | sort -zu
}

# Prints every unmarked AppError of records code under the root $1; returns 1 when there
# is one.
check() {
  local root=$1 found=0 file hit
  while IFS= read -r -d '' file; do
    # The code of each line without its line comment, numbered; a line that says, or
    # follows one that says, it is a fault of the program is passed over.
    while IFS= read -r hit; do
      [ -n "$hit" ] || continue
      echo "${file#"$root"/}:$hit"
      found=1
    done < <(awk -v made="$MADE" -v derived="$DERIVED" '
      { marked = /fault of the program/; code = $0; sub(/\/\/.*/, "", code) }
      code ~ derived { print NR ": a refusal class is derived from AppError (records code refuses with db::SaveRefused):" code }
      code ~ made && !marked && !before {
        print NR ": an AppError not marked as a fault of the program (records code refuses with db::SaveRefused):" code
      }
      { before = marked }' "$file")
  done < <(records_code "$root")
  return $found
}

self_test() {
  local tree
  tree=$(mktemp -d)
  trap 'rm -rf "$tree"' RETURN
  mkdir -p "$tree/programs/op/billing/tests" "$tree/shared/admin" "$tree/shared/printing" "$tree/runtime"
  cat >"$tree/programs/op/billing/OPDueRecords.cpp" <<'CODE'
// Refused with db::SaveRefused, never runtime::AppError(AppError::InvalidCall, why).
void refuse(const QString& why) { throw db::SaveRefused(why, QStringLiteral("txtAmount")); }
void read(const QVariant& v) {
    if (!v.canConvert<int>())  // a fault of the program: the column is an integer
        throw runtime::AppError(runtime::AppError::TypeMismatch, QStringLiteral("Type mismatch"));
    throw AppError(AppError::InvalidCall, QStringLiteral("Only code names a table"));  // a fault of the program
    // A fault of the program: the caller names the table.
    throw AppError(AppError::InvalidCall,
                   QStringLiteral("Only code names a table"));
}
CODE
  printf 'class DueRefused : public db::SaveRefused {};\n' >"$tree/programs/op/billing/OPDueRecords.h"
  printf 'TEST(Due, X) { throw AppError(AppError::InvalidCall, why); }\n' >"$tree/programs/op/billing/tests/OPDueRecordsTest.cpp"
  printf 'void refuse() { throw AppError(AppError::InvalidCall, why); }\n' >"$tree/shared/admin/frmUser.cpp"
  printf 'void clear() { MyAppError(5, why); }\n' >"$tree/shared/printing/frmMail.cpp"
  printf 'void post() {}\n' >"$tree/runtime/Vouchers.cpp"
  passes_sound check "$tree" "passed: refusals as db::SaveRefused, marked faults as AppError, tests and windows aside" || return 1
  refuses_each check "$tree" \
      'programs/op/billing/OPDueRecords.cpp|    throw runtime::AppError(runtime::AppError::Overflow, QStringLiteral("The amount is too large."));|not marked' \
      'programs/op/billing/OPDueRecords.cpp|    throw AppError(AppError::Overflow, Money::tooLargeMessage());|not marked' \
      'programs/op/billing/OPDueRecords.cpp|    throw runtime::AppError(runtime::AppError::InvalidCall, QStringLiteral("Enter valid received amount "));|not marked' \
      'programs/op/billing/OPDueRecords.cpp|void refuseDocument(const QString& text) { throw AppError(InvalidCall, text); }|not marked' \
      'programs/op/billing/OPDueRecords.cpp|    return AppError{AppError::InvalidCall,|not marked' \
      'programs/op/billing/OPDueRecords.cpp|        throw AppError(380, why);|not marked' \
      'programs/op/billing/OPDueRecords.h|class BillHasDues : public runtime::AppError {|derived from AppError' \
      'shared/admin/UserRecords.cpp|        throw AppError(13, QStringLiteral("Type mismatch"));|not marked' \
      'shared/accounts/Ledger.cpp|        throw AppError(6, QStringLiteral("Overflow"));|not marked' \
      'programs/ip/billstatus/ChargeGathering.cpp|        throw AppError(6, QStringLiteral("The total is too large."));|not marked' \
      'runtime/Vouchers.cpp|AppError refused(const QString& why) { return AppError(AppError::InvalidCall, why); }|not marked' \
      'shared/admin/frmUser.cpp|void save() { throw db::SaveRefused(QStringLiteral("Enter the name"), QStringLiteral("txtname")); }|not marked' || return 1
  echo "self-test passed"
}

if [ "${1:-}" = --self-test ]; then
  self_test
else
  check "${1:-$(cd "$(dirname "$0")/.." && pwd)}"
fi
