#!/usr/bin/env bash
# Shows that a target's include roots (cmake/Layers.cmake) hold what its layer may use
# and nothing it may not: a one-line source is preprocessed with the target's include
# directories and definitions, once for each header.
# Usage: check-include-roots.sh <compiler> <target> <directories> <definitions> <case>...
#   directories and definitions: lists separated by "|";
#   a case: "+header" (must be found) or "-header" (must not be found).
set -euo pipefail

compiler=$1 target=$2
IFS='|' read -ra directories <<<"$3"
IFS='|' read -ra definitions <<<"$4"
shift 4

flags=(-std=c++20 -fPIC -E -o /dev/null)
for directory in "${directories[@]}"; do
  [ -n "$directory" ] && flags+=("-I$directory")
done
for definition in "${definitions[@]}"; do
  [ -n "$definition" ] && flags+=("-D$definition")
done

status=0
for case in "$@"; do
  header=${case:1}
  if output=$(printf '#include "%s"\n' "$header" | "$compiler" "${flags[@]}" -x c++ - 2>&1); then
    found=yes
  else
    found=no
  fi
  if [ "${case:0:1}" = + ]; then
    if [ $found = yes ]; then
      echo "$target includes $header"
    else
      echo "$target cannot include $header, which its layer may use:" >&2
      echo "$output" | head -5 >&2
      status=1
    fi
  else
    if [ $found = no ] && [[ $output == *"$header"*"No such file"* ]]; then
      echo "$target is refused $header"
    elif [ $found = no ]; then
      echo "$target failed on $header for another reason than its include roots:" >&2
      echo "$output" | head -5 >&2
      status=1
    else
      echo "$target includes $header, which its layer may not use" >&2
      status=1
    fi
  fi
done
exit $status
