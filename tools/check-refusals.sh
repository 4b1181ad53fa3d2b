#!/usr/bin/env bash
# Fails when records code refuses an entry with runtime::AppError, the error of a fault of
# the program, rather than with db::SaveRefused (or one of its kinds): such a refusal
# reaches the user as "UnHandled Error Occured" and the error log as a fault. In records
# code (`*Records.h`, `*Records.cpp`, tests aside) it refuses:
#   - an AppError made with InvalidCall, the number the suite's refusals were once thrown
#     with (`throw AppError(AppError::InvalidCall, why)`, `return runtime::AppError(...)`);
#   - an AppError thrown with a text held in a variable (`throw AppError(13, why)`): a
#     fault's text is written where it is thrown;
#   - a class of refusals derived from AppError.
# An AppError of a fault (a type mismatch, an overflow, Null, a numbered platform error,
# with its text written out) passes; so does a line that says "fault of the program" in a
# comment, for an InvalidCall that is one.
# Usage: check-refusals.sh [source root] | --self-test
set -euo pipefail
. "$(dirname "$0")/self-test.sh"

NAME='(runtime::)?AppError'
PATTERNS=(
  "${NAME}[[:space:]]*[({][[:space:]]*(${NAME}::)?InvalidCall\\b@@an AppError of InvalidCall refuses the entry"
  "throw[[:space:]]+${NAME}[[:space:]]*[({][^,]*,[[:space:]]*[a-z_][A-Za-z0-9_]*[[:space:]]*[)}]@@an AppError carries a text held in a variable"
  "(public|protected|private)[[:space:]]+${NAME}\\b@@a refusal class is derived from AppError"
)

# Prints every refusal thrown as AppError under the root $1; returns 1 when there is one.
check() {
  local root=$1 found=0 rule pattern what file hit code
  while IFS= read -r -d '' file; do
    # The code of each line without its line comment, numbered; a line that says it is a
    # fault of the program is passed over.
    code=$(awk '/fault of the program/ { next } { sub(/\/\/.*/, ""); print NR ":" $0 }' "$file")
    local -A seen=()
    for rule in "${PATTERNS[@]}"; do
      pattern=${rule%%@@*}
      what=${rule#*@@}
      while IFS= read -r hit; do
        [ -n "$hit" ] || continue
        [ -z "${seen[${hit%%:*}]:-}" ] || continue
        seen[${hit%%:*}]=1
        echo "${file#"$root"/}:${hit%%:*}: $what (records code refuses with db::SaveRefused):${hit#*:}"
        found=1
      done < <(grep -E "^[0-9]+:.*($pattern)" <<<"$code" || true)
    done
    unset seen
  done < <(find "$root" \( -name build -o -name .git -o -name tests \) -prune -o -type f \
             \( -name '*Records.cpp' -o -name '*Records.h' \) -print0 | sort -z)
  return $found
}

self_test() {
  local tree
  tree=$(mktemp -d)
  trap 'rm -rf "$tree"' RETURN
  mkdir -p "$tree/programs/op/billing/tests" "$tree/shared/admin"
  cat >"$tree/programs/op/billing/OPDueRecords.cpp" <<'CODE'
// Refused with db::SaveRefused, never runtime::AppError(AppError::InvalidCall, why).
void refuse(const QString& why) { throw db::SaveRefused(why, QStringLiteral("txtAmount")); }
void read(const QVariant& v) {
    if (!v.canConvert<int>())
        throw runtime::AppError(runtime::AppError::TypeMismatch, QStringLiteral("Type mismatch"));
    throw AppError(13, QStringLiteral("Type mismatch"));
    throw AppError(AppError::InvalidCall, QStringLiteral("Only code names a table"));  // a fault of the program
}
CODE
  printf 'class DueRefused : public db::SaveRefused {};\n' >"$tree/programs/op/billing/OPDueRecords.h"
  printf 'TEST(Due, X) { throw AppError(AppError::InvalidCall, why); }\n' >"$tree/programs/op/billing/tests/OPDueRecordsTest.cpp"
  printf 'void refuse() { throw AppError(AppError::InvalidCall, why); }\n' >"$tree/shared/admin/frmUser.cpp"
  passes_sound check "$tree" "passed: refusals as db::SaveRefused, faults as AppError, tests and windows aside" || return 1
  refuses_each check "$tree" \
      'shared/admin/UserRecords.cpp|        throw AppError(AppError::InvalidCall, refusal);|of InvalidCall' \
      'programs/op/billing/OPDueRecords.cpp|    throw runtime::AppError(runtime::AppError::InvalidCall, QStringLiteral("Enter valid received amount "));|of InvalidCall' \
      'programs/op/billing/OPDueRecords.cpp|void refuseDocument(const QString& text) { throw AppError(InvalidCall, text); }|of InvalidCall' \
      'programs/op/billing/OPDueRecords.cpp|    return AppError{AppError::InvalidCall,|of InvalidCall' \
      'programs/op/billing/OPDueRecords.cpp|        throw AppError(380, why);|held in a variable' \
      'programs/op/billing/OPDueRecords.h|class BillHasDues : public runtime::AppError {|derived from AppError' || return 1
  echo "self-test passed"
}

if [ "${1:-}" = --self-test ]; then
  self_test
else
  check "${1:-$(cd "$(dirname "$0")/.." && pwd)}"
fi
