#!/usr/bin/env bash
# Fails when an include breaks the layers (docs/architecture.md, Layers), in code or in a
# test:
#   - a file includes a header of a layer above its own (the first folder of a path says
#     the layer; every include points down);
#   - a program includes another program's header (programs/X of programs/Y), but for the
#     two exceptions below;
#   - records code (`*Records.h`, `*Records.cpp`) sees a widget or a window;
#   - an include climbs out of its folder ("../"), which would pass by the folders;
#   - code that ships (outside tests/, testing/ and bench/) includes the test support;
#   - a window writes the database itself: an SQL write statement, or a transaction of its
#     own, stands in a window's source (the kit's form bases excepted), in any folder that
#     holds windows (WINDOW_FOLDERS);
#   - code outside platform/db reaches an engine's C interface (sqlite3_*, PQ*, libpq's
#     lo_*): only the database layer speaks to the engines.
# Usage: check-layers.sh [source root] | --self-test
set -euo pipefail

# A layer's folder and the folders above it. shared/ holds every area that several
# programs use (masters, registration, printing, admin, billing, accounts, reports, lab):
# they are one layer, and may include each other.
LAYERS=(
  "platform:schema runtime testing kit libraries shared programs"
  "schema:runtime testing kit libraries shared programs"
  "runtime:testing kit libraries shared programs"
  "testing:kit libraries shared programs"
  "kit:libraries shared programs"
  "libraries:shared programs"
  "shared:programs"
)

# Folders a layer's tests may use besides its own layers: the test support and the
# schema the test database is made with, whatever layer the tests belong to.
TEST_SUPPORT="testing schema"

# Programs that stand above every program and may include any of them: the first start
# writes the catalogue from every program's menu table and windows, and the suite-wide
# tests drive every program's windows at once.
ABOVE_PROGRAMS="firststart tests"

# What one program may include of another, by name: the in-patient windows that the
# insurance program opens in insurance mode (admission and wards, charges, receipt, final
# bill). These four headers and nothing else of the in-patient program: its records,
# reports and other windows stay its own. The build gives the insurance program these
# headers and the in-patient headers they include (cmake/Layers.cmake).
PROGRAM_USES=(
  "insurance:programs/ip/charges/frmIPChargesEntry.h programs/ip/finalbill/frmIPFinalBill.h
             programs/ip/receipts/frmIPReceipt.h programs/ip/wards/WardMasters.h"
)

# Widgets and windows, which records code must not see, directly or through the suite's
# headers it includes (followed down to the platform):
#  - Qt's widget module: <QtWidgets...> and the headers of its classes (by the words the
#    widget classes end in), included by records code or by a header above the runtime;
#    the platform's and the runtime's headers may carry one (the login context keeps the
#    main window), their window headers being refused by name;
#  - the suite's window layers: kit/forms (look-up field, entry grid) and platform/ui,
#    but for its text helpers, which hold no widget;
#  - a window's header: the suite names its windows frm... or Frm....
# Records code also names no widget class itself (no forward declaration of one either),
# so it neither reads nor fills a control: a window shows the values records code gives.
WIDGET_CLASS='Q(Widget[A-Za-z]*|[A-Za-z]*(Widget|WidgetItem|Edit|Box|Button|Dialog|Label|Menu|MenuBar|ToolBar|StatusBar|TabBar|ScrollBar|ProgressBar|Frame|Area|Splitter|Slider|MainWindow|SubWindow|Completer|Delegate|ItemView|HeaderView|TableView|TreeView|ListView|ColumnView|GraphicsView)|(H|V)?BoxLayout|GridLayout|FormLayout|StackedLayout|Layout|Application|SizePolicy)'
KIT_WIDGETS='EntryGrid|LookupField'
WIDGETLESS_UI="platform/ui/TextNumbers.h platform/ui/ControlCharacters.h"

# The pattern of an include of any of the folders $@.
include_of() {
  local IFS='|'
  printf '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<](%s)/' "$*"
}

# An include line; its path is the first group.
INCLUDE_LINE='^[[:space:]]*#[[:space:]]*include[[:space:]]*["<]([^">]+)[">]'

# Prints every upward include under the root $1; returns 1 when there is one.
check_upward() {
  local root=$1 found=0 rule layer folder
  for rule in "${LAYERS[@]}"; do
    layer=${rule%%:*}
    local above=() in_tests=()
    read -ra above <<<"${rule#*:}"
    for folder in "${above[@]}"; do
      [[ " $TEST_SUPPORT " == *" $folder "* ]] || in_tests+=("$folder")
    done
    [ -d "$root/$layer" ] || continue
    (
      cd "$root"
      found=0
      grep -rnE --exclude-dir=tests --include='*.h' --include='*.cpp' "$(include_of "${above[@]}")" "$layer" && found=1
      if [ ${#in_tests[@]} -gt 0 ]; then
        grep -rnE --include='*.h' --include='*.cpp' "$(include_of "${in_tests[@]}")" "$layer" |
          grep -E '^[^:]*/tests/' && found=1
      fi
      exit $found
    ) || found=1
  done
  [ $found -eq 0 ] || echo "These includes point up a layer." >&2
  return $found
}

# The headers of programs/$2 that programs/$1 may include ("" for none, "*" for all).
program_may_use() {
  local from=$1 rule
  if [[ " $ABOVE_PROGRAMS " == *" $from "* ]]; then
    echo '*'
    return
  fi
  for rule in "${PROGRAM_USES[@]}"; do
    [ "${rule%%:*}" = "$from" ] && echo ${rule#*:}
  done
  return 0
}

# Prints every include of one program by another under the root $1; returns 1 when there
# is one the exceptions do not name.
check_programs() {
  local root=$1 found=0 program from hit path allowed
  [ -d "$root/programs" ] || return 0
  for program in "$root"/programs/*/; do
    from=$(basename "$program")
    allowed=$(program_may_use "$from")
    [ "$allowed" = '*' ] && continue
    while IFS= read -r hit; do
      [[ ${hit#*:*:} =~ $INCLUDE_LINE ]] || continue
      path=${BASH_REMATCH[1]}
      [[ $path == programs/"$from"/* ]] && continue
      [[ " $(echo $allowed) " == *" $path "* ]] && continue
      echo "$hit"
      found=1
    done < <(cd "$root" && grep -rnE --include='*.h' --include='*.cpp' "$(include_of programs)" "programs/$from" || true)
  done
  [ $found -eq 0 ] || echo "These includes reach into another program (what two programs share belongs in shared/)." >&2
  return $found
}

# Prints every include that climbs out of its folder under the root $1.
check_climbing() {
  local root=$1
  if (cd "$root" && grep -rnE --include='*.h' --include='*.cpp' \
        '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<]([^">]*/)?\.\./' \
        $(ls -d platform schema runtime testing kit libraries shared programs bench 2>/dev/null)); then
    echo "These includes climb out of their folder; name the header from the source root." >&2
    return 1
  fi
  return 0
}

# The includes of the suite's file $1 under the root $2, one a line, kept in INCLUDES.
declare -A INCLUDES
read_includes() {
  local file=$1 root=$2 line list=
  if [ -z "${INCLUDES[$file]+known}" ]; then
    while IFS= read -r line || [ -n "$line" ]; do
      [[ $line =~ $INCLUDE_LINE ]] &&
        list+="${BASH_REMATCH[1]}"$'\n'
    done <"$root/$file"
    INCLUDES[$file]=$list
  fi
}

# Sets WHY to what the include $2 of the file $1 is when it is a widget or a window, and
# to nothing otherwise.
widget_header() {
  local file=$1 inc=$2
  WHY=
  if [[ $inc == QtWidgets* || $inc =~ ^${WIDGET_CLASS}$ ]]; then
    [[ $file == platform/* || $file == runtime/* ]] || WHY="Qt widgets"
  elif [[ $inc == kit/forms/* ]]; then
    WHY="the kit's controls"
  elif [[ $inc == platform/ui/* && " $WIDGETLESS_UI " != *" $inc "* ]]; then
    WHY="the window layer"
  elif [[ ${inc##*/} == frm* || ${inc##*/} == Frm* ]]; then
    WHY="a window"
  fi
}

# Sets NEXT to the suite's file that the include $2 of the file $1 names under the root
# $3 (from the root, or beside the file), and to nothing for any other header.
resolve() {
  local file=$1 inc=$2 root=$3
  NEXT=
  if [ -f "$root/$inc" ]; then
    NEXT=$inc
  elif [ -f "$root/${file%/*}/$inc" ]; then
    NEXT=${file%/*}/$inc
  fi
}

# Prints what makes records code under the root $1 see a widget: a widget or window
# header it includes, itself or through the suite's headers, and a widget class it names.
check_records() {
  local root=$1 found=0 records file inc queue line number
  local -A via
  INCLUDES=()
  while IFS= read -r records; do
    # Breadth first over the suite's headers, each with the chain that reached it.
    via=([$records]=$records)
    queue=("$records")
    while [ ${#queue[@]} -gt 0 ]; do
      file=${queue[0]}
      queue=("${queue[@]:1}")
      read_includes "$file" "$root"
      while IFS= read -r inc; do
        [ -n "$inc" ] || continue
        widget_header "$file" "$inc"
        if [ -n "$WHY" ]; then
          if [ "$file" = "$records" ]; then
            echo "$records: includes $inc ($WHY)"
          else
            echo "$records: sees $inc ($WHY) through ${via[$file]#"$records > "}"
          fi
          found=1
          continue
        fi
        resolve "$file" "$inc" "$root"
        if [ -n "$NEXT" ] && [ -z "${via[$NEXT]:-}" ]; then
          via[$NEXT]="${via[$file]} > $NEXT"
          queue+=("$NEXT")
        fi
      done <<<"${INCLUDES[$file]}"
    done
    # Widget classes named outside comments.
    number=0
    while IFS= read -r line || [ -n "$line" ]; do
      number=$((number + 1))
      line=${line%%//*}
      [[ $line =~ $INCLUDE_LINE ]] && continue
      if [[ $line =~ (^|[^A-Za-z0-9_])(${WIDGET_CLASS}|${KIT_WIDGETS})([^A-Za-z0-9_]|$) ]]; then
        echo "$records:$number: names the widget ${BASH_REMATCH[2]}"
        found=1
      fi
    done <"$root/$records"
  done < <(cd "$root" && find . -path './build*' -prune -o \( -name '*Records.h' -o -name '*Records.cpp' \) -print |
           sed 's|^\./||' | sort)
  [ $found -eq 0 ] || echo "Records code sees widgets; a window fills its controls from the records' values." >&2
  return $found
}

# Prints every include of the test support by code that ships under the root $1: the
# layers' own sources outside tests/ (the test support itself and the benchmarks may).
check_test_support() {
  local root=$1
  if (cd "$root" && grep -rnE --exclude-dir=tests --include='*.h' --include='*.cpp' "$(include_of testing)" \
        $(ls -d platform schema runtime kit libraries shared programs 2>/dev/null)); then
    echo "Code that ships includes the test support; what it needs belongs in a layer of its own." >&2
    return 1
  fi
  return 0
}

# Every folder that holds windows or their helpers: the programs', the shared areas', the
# libraries' (the search list), the form kit's, the runtime's (sign-in, the menu shell) and
# the platform's window layer.
WINDOW_FOLDERS="programs shared libraries kit runtime platform/ui"

# Where an engine's C interface may be called besides platform/db, and why: the backup
# copies an SQLite file with the engine's own online backup (the file is never read while
# it is written).
ENGINE_INTERFACE_USERS="platform/backup"
# An engine's C interface: SQLite's and libpq's headers and calls.
ENGINE_INTERFACE='(<sqlite3\.h>|<libpq-fe\.h>|(^|[^A-Za-z0-9_])(sqlite3_[a-z0-9_]+|PQ[a-zA-Z]+|lo_(import|export|creat|create|open|write|unlink|truncate|truncate64))[[:space:]]*\()'

# Prints every use of an engine's C interface in code outside platform/db (and the named
# users) under the root $1, tests and the test support excepted.
check_engine_interfaces() {
  local root=$1 folders=() folder found
  for folder in platform schema runtime kit libraries shared programs; do
    [ -d "$root/$folder" ] && folders+=("$folder")
  done
  [ ${#folders[@]} -gt 0 ] || return 0
  found=$(cd "$root" && grep -rnHE --exclude-dir=tests --include='*.h' --include='*.cpp' "$ENGINE_INTERFACE" "${folders[@]}" |
          grep -vE '^platform/db/' | { grep -vE "^($(echo "$ENGINE_INTERFACE_USERS" | tr ' ' '|'))/" || true; }) || true
  [ -n "$found" ] || return 0
  printf '%s\n' "$found"
  echo "This code reaches an engine's C interface itself; only platform/db speaks to SQLite and libpq (a need of another layer becomes a function there)." >&2
  return 1
}

# The forms' bases, which run a save they are handed inside their own transaction.
KIT_FORM_BASES="shared/masters/DocumentForm.cpp shared/masters/MasterForm.cpp"
# A class of a window: what a window's source defines.
WINDOW_BASE='public[[:space:]]+(ui::|masters::|tervian::ui::|tervian::masters::)?(Form|DocumentForm|MasterForm|QDialog|QWidget|QMainWindow)([^A-Za-z0-9_]|$)'
# An SQL write in a string, and a transaction opened.
SQL_WRITE='"([^"]*[^A-Za-z_"])?(INSERT[[:space:]]+INTO|DELETE[[:space:]]+FROM|UPDATE[[:space:]]+[A-Za-z_][A-Za-z0-9_.]*[[:space:]]+SET)([^A-Za-z0-9_]|$)'
OWN_TRANSACTION='(^|[^A-Za-z0-9_])(db::)?Transaction[[:space:]]+[A-Za-z_][A-Za-z0-9_]*[[:space:]]*[({;]'

# Whether the suite's file $1 under the root $2 shows widgets: it includes a widget's or
# a window's header itself (Qt's widgets, the kit's controls, the window layer, a window).
# The window layer may name widgets in code that is no window's, so there only a widget's
# header itself counts. (In the runtime, whose start-up, rights and error log tell through
# the window layer, only a window's class or name makes a window: window_sources.)
shows_widgets() {
  local file=$1 root=$2 inc
  [ -f "$root/$file" ] || return 1
  read_includes "$file" "$root"
  while IFS= read -r inc; do
    [ -n "$inc" ] || continue
    widget_header "$file" "$inc"
    [ -n "$WHY" ] && return 0
    if [[ $file == platform/ui/* && $file != *.h &&
          ($inc == QtWidgets/* || $inc =~ ^${WIDGET_CLASS}$) ]]; then
      return 0
    fi
  done <<<"${INCLUDES[$file]}"
  return 1
}

# The windows' sources under the root $1 (WINDOW_FOLDERS): named frm.../Frm..., defining a
# window's class themselves or in their header beside them, or, outside the runtime,
# showing widgets (a helper that builds a window's boxes is a window's code: it only
# reads); tests are not windows.
window_sources() {
  local root=$1 file header
  # shellcheck disable=SC2086 # the folders are words
  (cd "$root" && find $WINDOW_FOLDERS -type f \( -name '*.cpp' -o -name '*.h' \) -not -path '*/tests/*' 2>/dev/null) |
    sort | while IFS= read -r file; do
      header=${file%.*}.h
      if [[ ${file##*/} == frm* || ${file##*/} == Frm* ]] || grep -qE "$WINDOW_BASE" "$root/$file" ||
         { [ -f "$root/$header" ] && grep -qE "$WINDOW_BASE" "$root/$header"; } ||
         { [[ $file != runtime/* ]] && { shows_widgets "$file" "$root" || shows_widgets "$header" "$root"; }; }; then
        [[ " $KIT_FORM_BASES " == *" $file "* ]] || echo "$file"
      fi
    done
}

# Prints every SQL write and every transaction in a window's source under the root $1.
check_window_writes() {
  local root=$1 found=0 file
  while IFS= read -r file; do
    (cd "$root" && grep -nHiE "$SQL_WRITE" "$file") && found=1
    (cd "$root" && sed 's|//.*||' "$file" | grep -nE "$OWN_TRANSACTION" | sed "s|^|$file:|") && found=1
  done < <(window_sources "$root")
  [ $found -eq 0 ] || echo "These windows write the database themselves; the save belongs in the area's records code, which the window calls (masters::runSave)." >&2
  return $found
}

# What a window's compiled object may not call: any statement of the database but its reads
# (db::Database::read, readValue), a transaction, or Qt's own statements. Read off the
# object, it holds however the statement's text was put together or the call was spelled.
WINDOW_FORBIDDEN_CALLS='tervian::db::(Database::(exec|execNamed|scalar|execute|insertRows|execTogether|sendWithNext|sendWithNextAnswering|insertReturningKey|emptyTable|endOtherSessions|handle)\(|Transaction::)|tervian::report::NamedQueries::runChange\('
# The engines' own C interfaces, and the ways to reach a library's calls by name: a window
# that opened the settings' SQLite file itself, or libpq once linked, would store past every
# check above.
ENGINE_CALLS='^(sqlite3_[A-Za-z0-9_]+|PQ[A-Za-z]+|lo_[a-z0-9_]+|dlopen|dlsym|dlvsym|dlmopen)$|^QLibrary::|^tervian::loader::'
# Of Qt's SQL module a window uses only what walks the rows db::Database::read answered:
# the query's rows and values, its record and fields, its error. Anything else reaches a
# connection (QSqlDatabase, QSqlDriver, a query made on a connection, the models, which
# run and write statements themselves, a result), however the call is spelled, virtual
# calls among them: each needs the connection or the driver first.
QT_SQL_SYMBOL='^(vtable for |typeinfo for |typeinfo name for |VTT for |construction vtable for )?QSql'
QT_SQL_WINDOW_USES='^(QSqlQuery::(~QSqlQuery\(\)|QSqlQuery\((QSqlQuery( const)?&&?)\)|operator=\(QSqlQuery( const)?&&?\)|(next|previous|first|last|seek|value|isNull|isValid|isActive|isSelect|record|size|at|finish|numRowsAffected|lastError)\()|QSqlRecord::|QSqlField::|QSqlError::)'
# The query tool runs the statements its user types, on a connection of its own: that is
# its job.
WINDOWS_RUNNING_TYPED_SQL="shared/admin/frmQuery.cpp"

# Prints "source<TAB>object" for every source the build compiled, from its compile
# commands $2, with sources relative to the root $1.
compiled_objects() {
  python3 - "$1" "$2" <<'PY'
import json, os, sys
root = os.path.realpath(sys.argv[1])
for entry in json.load(open(sys.argv[2])):
    source = os.path.realpath(os.path.join(entry["directory"], entry["file"]))
    output = entry.get("output") or ""
    if not output:
        args = entry.get("arguments") or entry.get("command", "").split()
        output = args[args.index("-o") + 1] if "-o" in args else ""
    if source.startswith(root + os.sep) and output:
        print(os.path.relpath(source, root) + "\t" + os.path.join(entry["directory"], output))
PY
}

# Prints every forbidden call in the compiled objects of the windows under the root $1,
# built into the build folder $2; a window's source the build did not compile is refused
# too, so that a window cannot pass by not being looked at.
check_window_objects() {
  local root=$1 build=$2 found=0 file objects object calls
  local commands="$build/compile_commands.json"
  [ -f "$commands" ] || { echo "No $commands: configure the build first." >&2; return 1; }
  objects=$(compiled_objects "$root" "$commands")
  while IFS= read -r file; do
    [[ $file == *.cpp ]] || continue
    [[ " $WINDOWS_RUNNING_TYPED_SQL " == *" $file "* ]] && continue
    local compiled
    compiled=$(printf '%s\n' "$objects" | awk -F'\t' -v f="$file" '$1 == f { print $2 }')
    if [ -z "$compiled" ]; then
      echo "$file: the build has no object of this window"
      found=1
      continue
    fi
    while IFS= read -r object; do
      [ -f "$object" ] || { echo "$file: $object is not built"; found=1; continue; }
      calls=$(nm -C --undefined-only "$object" | sed 's/^ *U //' |
              { grep -E "$WINDOW_FORBIDDEN_CALLS|$QT_SQL_SYMBOL|$ENGINE_CALLS" || true; } | { grep -vE "$QT_SQL_WINDOW_USES" || true; })
      [ -n "$calls" ] || continue
      printf '%s\n' "$calls" | sed "s|^|$file: calls |"
      found=1
    done <<<"$compiled"
  done < <(window_sources "$root")
  [ $found -eq 0 ] || echo "These windows write the database, open a transaction or reach a connection of Qt's SQL module: the save belongs in the area's records code, which the window calls (masters::runSave); a window reads with db::Database::read and readValue, and walks the rows it answers." >&2
  return $found
}

check() {
  local root=$1 status=0
  check_upward "$root" || status=1
  check_programs "$root" || status=1
  check_climbing "$root" || status=1
  check_records "$root" || status=1
  check_test_support "$root" || status=1
  check_window_writes "$root" || status=1
  check_engine_interfaces "$root" || status=1
  if [ $status -ne 0 ]; then
    echo "See docs/architecture.md, Layers." >&2
  fi
  return $status
}

# The check must refuse each kind of include, in code and in tests, and pass a tree whose
# includes all keep the layers, the two exceptions among them.
self_test() {
  local tree
  tree=$(mktemp -d)
  trap 'rm -rf "$tree"' RETURN
  mkdir -p "$tree/platform/ui/tests" "$tree/platform/db" "$tree/runtime" "$tree/kit/forms" "$tree/shared/billing" \
           "$tree/programs/op/billing" "$tree/programs/ip/charges/tests" "$tree/programs/ip/finalbill" \
           "$tree/programs/ip/receipts" "$tree/programs/ip/wards" "$tree/programs/insurance" \
           "$tree/programs/firststart" "$tree/programs/tests" "$tree/programs/pharmacy/sales" \
           "$tree/shared/masters" "$tree/libraries/simplesearch" "$tree/platform/backup"
  local sound=(
    'platform/ui/Form.cpp:#include "platform/db/Database.h"'
    'platform/ui/tests/FormTest.cpp:#include "platform/ui/Form.h"\n#include "testing/TestMain.h"'
    'runtime/Errors.cpp:#include "platform/ui/Form.h"'
    'runtime/LoginContext.h:#include <QWidget>'
    'kit/forms/EntryGrid.h:#include <QTableWidget>'
    'kit/forms/EntryGrid.cpp:#include "runtime/Errors.h"'
    'shared/billing/BillLines.h:#include <QString>\n#include "platform/ui/TextNumbers.h"'
    'programs/op/billing/frmOPBilling.h:#include <QWidget>\n#include "shared/billing/BillLines.h"'
    'programs/op/billing/OPBillRecords.cpp:#include "shared/billing/BillLines.h"\n#include "runtime/LoginContext.h"\n#include <QSqlQuery>'
    'programs/ip/charges/ChargeRecords.h:#include "platform/db/Money.h"\n#include <QDate>'
    'programs/ip/charges/ChargeRecords.cpp:#include "programs/ip/charges/ChargeRecords.h"\n#include "shared/billing/BillLines.h"\n// fills no QTableWidget'
    'programs/ip/charges/frmIPChargesEntry.h:#include "programs/ip/charges/ChargeRecords.h"\n#include "kit/forms/EntryGrid.h"'
    'programs/ip/charges/tests/ChargesTest.cpp:#include "programs/ip/charges/frmIPChargesEntry.h"'
    'programs/ip/finalbill/frmIPFinalBill.h:#include <QWidget>'
    'programs/ip/receipts/frmIPReceipt.h:#include <QWidget>'
    'programs/ip/wards/WardMasters.h:#include <QWidget>'
    'programs/insurance/InsShell.cpp:#include "programs/ip/charges/frmIPChargesEntry.h"\n#include "programs/ip/finalbill/frmIPFinalBill.h"\n#include "programs/ip/receipts/frmIPReceipt.h"\n#include "programs/ip/wards/WardMasters.h"'
    'programs/firststart/SuiteCatalogue.cpp:#include "programs/op/billing/frmOPBilling.h"\n#include <programs/ip/charges/ChargeRecords.h>'
    'programs/tests/ScreenFitTest.cpp:#include "programs/pharmacy/sales/frmSales.h"\n#include "programs/insurance/InsShell.h"'
    'programs/pharmacy/sales/frmSales.h:#include "shared/billing/BillLines.h"'
    'programs/pharmacy/sales/frmSales.cpp:#include "programs/pharmacy/sales/SalesRecords.h"\n// "Update the rate" then save\nconst auto text = QStringLiteral("Select the bill to update");'
    'programs/pharmacy/sales/SalesRecords.h:#include "platform/db/Money.h"'
    'programs/pharmacy/sales/SalesRecords.cpp:#include "platform/db/Transaction.h"\ndb::Transaction tx(db);\nconst char* sql = "UPDATE Sales SET Net = ? WHERE BillNo = ?";'
    'programs/pharmacy/sales/SaleDialog.h:class SaleDialog : public QDialog {};'
    'programs/pharmacy/sales/SaleDialog.cpp:#include "programs/pharmacy/sales/SaleDialog.h"'
    'programs/ip/charges/tests/ChargeFormTest.cpp:#include "testing/TestDatabase.h"\ndb::Transaction tx(db);\nconst char* sql = "DELETE FROM Charges";'
    'shared/masters/DocumentForm.cpp:#include "platform/db/Transaction.h"\ndb::Transaction unit(dbConn());'
    'libraries/simplesearch/FrmSearch.cpp:#include "platform/ui/Form.h"\nconst auto rows = db.read(sql, values);'
    'kit/forms/LookupField.cpp:#include <QLineEdit>'
    'runtime/LoginWindow.cpp:class LoginWindow : public QDialog {};'
    'platform/ui/MessageBox.cpp:#include <QMessageBox>'
    'platform/db/Dialect.cpp:#include <sqlite3.h>\nsqlite3_create_function_v2(db, "unicode_upper", 1, 0, nullptr, f, nullptr, nullptr, nullptr);'
    'platform/backup/Backup.cpp:#include <sqlite3.h>\nsqlite3_backup_init(to, "main", from, "main");'
  )
  local entry file
  for entry in "${sound[@]}"; do
    file=${entry%%:*}
    printf '%b\n' "${entry#*:}" >"$tree/$file"
  done
  if ! check "$tree" >/dev/null 2>&1; then
    echo "self-test: a sound tree was refused:" >&2
    check "$tree" >&2 || true
    return 1
  fi
  echo "passed: a sound tree, the insurance program with its in-patient windows, the first start and the" \
       "suite tests with every program"
  # Each case: the file, the line added to it, and the refusal it must bring.
  local broken file line expected output
  for broken in \
      'platform/ui/Form.cpp|#include "runtime/Errors.h"|up a layer' \
      'platform/ui/tests/FormTest.cpp|#include <shared/masters/MasterForm.h>|up a layer' \
      'runtime/Errors.cpp|  #  include "kit/forms/EntryGrid.h"|up a layer' \
      'programs/ip/charges/ChargeRecords.cpp|#include "programs/op/billing/frmOPBilling.h"|another program' \
      'programs/ip/charges/tests/ChargesTest.cpp|#include <programs/op/billing/OPBillRecords.h>|another program' \
      'programs/pharmacy/sales/frmSales.h|#include "programs/ip/charges/ChargeRecords.h"|another program' \
      'programs/insurance/InsShell.cpp|#include "programs/ip/charges/ChargeRecords.h"|another program' \
      'programs/op/billing/frmOPBilling.h|#include "../../ip/charges/ChargeRecords.h"|climb out' \
      'programs/ip/charges/ChargeRecords.h|#include <QTableWidget>|Records code sees widgets' \
      'programs/ip/charges/ChargeRecords.cpp|#include <QtWidgets/QLineEdit>|Records code sees widgets' \
      'programs/op/billing/OPBillRecords.cpp|#include "kit/forms/EntryGrid.h"|Records code sees widgets' \
      'programs/op/billing/OPBillRecords.cpp|#include "platform/ui/Form.h"|Records code sees widgets' \
      'programs/ip/charges/ChargeRecords.cpp|#include "programs/ip/charges/frmIPChargesEntry.h"|Records code sees widgets' \
      'shared/billing/BillLines.h|#include "platform/ui/Layout.h"|Records code sees widgets' \
      'shared/billing/BillLines.h|#include <QComboBox>|Records code sees widgets' \
      'programs/ip/charges/ChargeRecords.h|class QLineEdit;|Records code sees widgets' \
      'programs/ip/charges/ChargeRecords.cpp|void showLines(ui::EntryGrid& grid);|Records code sees widgets' \
      'shared/billing/BillLines.h|#include "testing/TestDatabase.h"|includes the test support' \
      'programs/ip/charges/frmIPChargesEntry.h|#include <testing/ScriptedMessages.h>|includes the test support' \
      'programs/pharmacy/sales/frmSales.cpp|db.exec("INSERT INTO Sales (BillNo) VALUES (?)", {no});|write the database themselves' \
      'programs/pharmacy/sales/frmSales.cpp|  "delete from sales where BillNo = ?"|write the database themselves' \
      'programs/pharmacy/sales/frmSales.cpp|    QStringLiteral("UPDATE SalesMain SET Net = ? "|write the database themselves' \
      'programs/pharmacy/sales/frmSales.cpp|    db::Transaction unit(dbConn());|write the database themselves' \
      'programs/pharmacy/sales/SaleDialog.cpp|Transaction tx{db};|write the database themselves' \
      'libraries/simplesearch/FrmSearch.cpp|db.exec("DELETE FROM Gen_State WHERE Statecode = ?", {1});|write the database themselves' \
      'kit/forms/LookupField.cpp|db::Transaction unit(dbConn());|write the database themselves' \
      'runtime/LoginWindow.cpp|  "UPDATE Gen_Users SET Password = ?"|write the database themselves' \
      'platform/ui/MessageBox.cpp|  "INSERT INTO Gen_Log (Text) VALUES (?)"|write the database themselves' \
      'runtime/LoginWindow.cpp|#include <sqlite3.h>|C interface' \
      'libraries/simplesearch/FrmSearch.cpp|sqlite3_exec(settings, "UPDATE Gen_Settings SET v = 1", nullptr, nullptr, nullptr);|C interface' \
      'programs/ip/charges/ChargeRecords.cpp|PQexec(connection, query);|C interface' \
      'shared/billing/BillLines.h|#include <libpq-fe.h>|C interface' \
      'kit/forms/EntryGrid.cpp|const Oid made = lo_import(connection, path);|C interface'; do
    IFS='|' read -r file line expected <<<"$broken"
    cp "$tree/$file" "$tree/$file.kept"
    printf '%s\n' "$line" >>"$tree/$file"
    if output=$(check "$tree" 2>&1); then
      echo "self-test: not refused: $line in $file" >&2
      return 1
    fi
    if [[ $output != *"$expected"* ]]; then
      echo "self-test: $line in $file refused, but not as \"$expected\":" >&2
      echo "$output" >&2
      return 1
    fi
    echo "refused ($expected): $file: $line"
    mv "$tree/$file.kept" "$tree/$file"
  done
  echo "self-test passed"
}

# The object check must refuse every way a window's source can reach a write, however the
# statement is spelled, and pass a window that only reads.
self_test_objects() {
  local tree
  tree=$(mktemp -d)
  trap 'rm -rf "$tree"' RETURN
  mkdir -p "$tree/src/programs/op/billing" "$tree/src/platform/db" "$tree/build"
  # Stand-ins of the database's and the transaction's declarations: the object records the
  # calls by these names, as it does against the real ones.
  cat >"$tree/src/platform/db/Database.h" <<'CPP'
#pragma once
#include <memory>
#include <optional>
#include <string>
namespace tervian::db {
struct QSqlQuery {};
class Database {
public:
    QSqlQuery exec(const std::string& sql) const;
    QSqlQuery read(const std::string& sql) const;
    int readValue(const std::string& sql) const;
    void emptyTable(const std::string& table) const;
};
class Transaction {
public:
    explicit Transaction(Database& db);
    ~Transaction();
};
}  // namespace tervian::db
tervian::db::Database& dbConn();
extern "C" int sqlite3_exec(void* db, const char* sql, void* callback, void* context, char** error);
extern "C" int sqlite3_open(const char* file, void** db);
extern "C" void* PQexec(void* connection, const char* sql);
extern "C" void* dlsym(void* library, const char* name);
inline std::string arg(std::string text, const std::string& table) { return text.replace(text.find("%1"), 2, table); }
CPP
  # Stand-ins of Qt's SQL classes, by their names.
  cat >"$tree/src/platform/db/QtSql.h" <<'CPP'
#pragma once
#include <string>
class QSqlDriver {
public:
    virtual bool beginTransaction();
    virtual bool commitTransaction();
};
class QSqlDatabase {
public:
    static QSqlDatabase database(const std::string& name, bool open);
    static std::string connectionNames();
    QSqlDriver* driver() const;
};
class QSqlQuery {
public:
    QSqlQuery(const std::string& sql, const QSqlDatabase& db);
    QSqlQuery(QSqlQuery&& other);
    ~QSqlQuery();
    bool next();
    int value(int column) const;
};
class QSqlQueryModel {
public:
    QSqlQueryModel();
    virtual ~QSqlQueryModel();
    void setQuery(const std::string& sql, const QSqlDatabase& db);
};
class QSqlTableModel : public QSqlQueryModel {
public:
    QSqlTableModel();
    bool removeRows(int row, int count);
    bool submitAll();
};
QSqlQuery rowsRead();
CPP
  # objects_case <source> <includes> <code> <expected>: the stand-in source made of the
  # includes and a function running the code, compiled as the one object of the build, must
  # pass (expected empty) or be refused.
  objects_case() {
    local source=$1 includes=$2 code=$3 expected=$4 object=${1##*/}.o
    printf '%b\nvoid standIn() { %s }\n' "$includes" "$code" >"$tree/src/$source"
    if ! c++ -std=c++20 -I"$tree/src" -c "$tree/src/$source" -o "$tree/build/$object" 2>&1; then
      echo "self-test: the stand-in $source did not compile: $code" >&2
      return 1
    fi
    printf '[{"directory": "%s", "file": "%s", "output": "%s"}]\n' \
      "$tree/build" "$tree/src/$source" "$object" >"$tree/build/compile_commands.json"
    if check_window_objects "$tree/src" "$tree/build" >/dev/null 2>&1; then
      [ -z "$expected" ] || { echo "self-test: not refused in $source: $code" >&2; return 1; }
      echo "passed (only reads) in $source: $code"
    else
      [ -n "$expected" ] || { echo "self-test: $source, which only reads, was refused: $code" >&2;
                              check_window_objects "$tree/src" "$tree/build" >&2; return 1; }
      echo "refused in $source: $code"
    fi
  }
  local window=programs/op/billing/frmOPBilling.cpp
  local body
  for body in       'dbConn().read("SELECT Billno FROM OP_Billing"); dbConn().readValue("SELECT 1");|'       'dbConn().exec(arg("UPDATE %1 SET Net = 0", "OP_Billing"));|refused'       'dbConn().exec(std::string("UPDATE Gen_Area ") + "SET Areaname = 1");|refused'       'dbConn().exec(std::string("INSERT ") + "INTO Gen_Area VALUES (1)");|refused'       'dbConn().emptyTable("Gen_Area");|refused'       'std::optional<tervian::db::Transaction> unit; unit.emplace(dbConn());|refused'       'auto unit = std::make_unique<tervian::db::Transaction>(dbConn());|refused' \
      'QSqlQuery rows = rowsRead(); while (rows.next()) rows.value(0);|' \
      'QSqlQuery q("DELETE FROM OP_Billing", QSqlDatabase::database(QSqlDatabase::connectionNames(), false));|refused' \
      'QSqlQueryModel model; model.setQuery("DELETE FROM OP_Billing", QSqlDatabase());|refused' \
      'QSqlTableModel table; table.removeRows(0, 1); table.submitAll();|refused' \
      'QSqlDatabase db; db.driver()->beginTransaction(); db.driver()->commitTransaction();|refused'; do
    objects_case "$window" '#include "platform/db/Database.h"\n#include "platform/db/QtSql.h"' "${body%|*}" "${body##*|}" ||
      return 1
  done
  # The engines' own C interfaces, and a call found by its name.
  for body in 'void* db = nullptr; sqlite3_open("tervian.db", &db); sqlite3_exec(db, "UPDATE Gen_Settings SET v = 1", nullptr, nullptr, nullptr);|refused' \
      'PQexec(nullptr, "DELETE FROM OP_Billing");|refused' \
      'auto run = reinterpret_cast<void* (*)(void*, const char*)>(dlsym(nullptr, "PQexec")); run(nullptr, "DELETE FROM OP_Billing");|refused'; do
    objects_case "$window" '#include "platform/db/Database.h"' "${body%|*}" "${body##*|}" || return 1
  done
  # The windows of every folder that holds them: the libraries', the kit's, the runtime's,
  # the window layer's.
  rm -f "$tree/src/$window"
  local folder_window
  for folder_window in libraries/simplesearch/FrmSearch.cpp kit/forms/FrmPick.cpp runtime/FrmLogin.cpp \
                       platform/ui/FrmMessage.cpp; do
    mkdir -p "$tree/src/${folder_window%/*}"
    for body in 'dbConn().read("SELECT 1");|' 'dbConn().exec("DELETE FROM Gen_State");|refused'; do
      objects_case "$folder_window" '#include "platform/db/Database.h"' "${body%|*}" "${body##*|}" || return 1
    done
    rm -f "$tree/src/$folder_window"
  done
  # A helper that builds a window's boxes (it includes the kit's controls) is held as a
  # window: its reads pass, a statement of another kind is refused.
  rm -f "$tree/src/$window"
  mkdir -p "$tree/src/kit/forms" "$tree/src/programs/ip/charges"
  printf '#pragma once\nstruct LookupField {};\n' >"$tree/src/kit/forms/LookupField.h"
  local helper=programs/ip/charges/StayForms.cpp
  for body in 'dbConn().read("SELECT Ipno FROM IP_Admission");|' 'dbConn().exec("SELECT Ipno FROM IP_Admission");|refused'; do
    objects_case "$helper" '#include "kit/forms/LookupField.h"\n#include "platform/db/Database.h"' "${body%|*}" \
      "${body##*|}" || return 1
  done
  rm -f "$tree/src/$helper"
  printf '#include "platform/db/Database.h"\nvoid standIn() {}\n' >"$tree/src/$window"
  rm -f "$tree/build/compile_commands.json"
  printf '[]\n' >"$tree/build/compile_commands.json"
  if check_window_objects "$tree/src" "$tree/build" >/dev/null 2>&1; then
    echo "self-test: a window the build did not compile passed" >&2
    return 1
  fi
  echo "refused: a window with no compiled object"
  echo "self-test of the objects' check passed"
}

if [ "${1:-}" = --self-test ]; then
  self_test && self_test_objects
elif [ "${1:-}" = --objects ]; then
  check_window_objects "${2:?the source root}" "${3:?the build folder}"
else
  check "${1:-$(cd "$(dirname "$0")/.." && pwd)}"
fi
