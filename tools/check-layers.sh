#!/usr/bin/env bash
# Fails when a source file includes a header of a layer above its own. The first folder
# of a path says the layer; every include points down (tests included), so a reader can
# trust the folders. Usage: check-layers.sh [source root] | --self-test
set -euo pipefail

# A layer's folder and the folders above it.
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

# The pattern of an include of any of the folders $@.
include_of() {
  local IFS='|'
  printf '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<](%s)/' "$*"
}

# Prints every upward include under the root $1; returns 1 when there is one.
check() {
  local root=$1 found=0 rule layer folder
  for rule in "${LAYERS[@]}"; do
    layer=${rule%%:*}
    local above=() in_tests=()
    read -ra above <<<"${rule#*:}"
    for folder in "${above[@]}"; do
      [[ " $TEST_SUPPORT " == *" $folder "* ]] || in_tests+=("$folder")
    done
    [ -d "$root/$layer" ] || continue
    cd "$root"
    grep -rnE --exclude-dir=tests --include='*.h' --include='*.cpp' "$(include_of "${above[@]}")" "$layer" && found=1
    if [ ${#in_tests[@]} -gt 0 ]; then
      grep -rnE --include='*.h' --include='*.cpp' "$(include_of "${in_tests[@]}")" "$layer" |
        grep -E '^[^:]*/tests/' && found=1
    fi
    cd - >/dev/null
  done
  if [ $found -ne 0 ]; then
    echo "These includes point up a layer (docs/architecture.md, Layers)." >&2
    return 1
  fi
  return 0
}

# The check must see an upward include in a test as well as in code, and pass a tree
# whose includes all point down.
self_test() {
  local tree
  tree=$(mktemp -d)
  trap 'rm -rf "$tree"' RETURN
  mkdir -p "$tree/platform/ui/tests" "$tree/runtime" "$tree/kit/forms"
  printf '#include "platform/db/Database.h"\n' >"$tree/platform/ui/Form.cpp"
  printf '#include "platform/ui/Form.h"\n#include "testing/TestMain.h"\n' >"$tree/platform/ui/tests/FormTest.cpp"
  printf '#include "platform/ui/Form.h"\n' >"$tree/runtime/Errors.cpp"
  printf '#include "runtime/Errors.h"\n' >"$tree/kit/forms/EntryGrid.cpp"
  check "$tree" >/dev/null 2>&1 || { echo "self-test: a sound tree was refused" >&2; return 1; }
  local upward
  for upward in 'platform/ui/Form.cpp:#include "runtime/Errors.h"' \
                'platform/ui/tests/FormTest.cpp:#include <shared/masters/MasterForm.h>' \
                'runtime/Errors.cpp:  #  include "kit/forms/EntryGrid.h"'; do
    local file=${upward%%:*} line=${upward#*:}
    cp "$tree/$file" "$tree/$file.kept"
    printf '%s\n' "$line" >>"$tree/$file"
    if check "$tree" >/dev/null 2>&1; then
      echo "self-test: not seen: $line in $file" >&2
      return 1
    fi
    mv "$tree/$file.kept" "$tree/$file"
  done
  echo "self-test passed"
}

if [ "${1:-}" = --self-test ]; then
  self_test
else
  check "${1:-$(cd "$(dirname "$0")/.." && pwd)}"
fi
