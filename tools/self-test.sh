# What the checks' self-tests share (sourced): each case adds a line to a file of a sound
# tree and wants the check to refuse the tree with the words given, the file then put back.

# passes_sound CHECK TREE WORDS: the sound tree passes (WORDS say what it holds).
passes_sound() {
  if ! "$1" "$2" >/dev/null 2>&1; then
    echo "self-test: a sound tree was refused:" >&2
    "$1" "$2" >&2 || true
    return 1
  fi
  echo "$3"
}

# refuses_each CHECK TREE 'file|line|words'...
refuses_each() {
  local check=$1 tree=$2 broken file line expected output
  shift 2
  for broken in "$@"; do
    IFS='|' read -r file line expected <<<"$broken"
    mkdir -p "$(dirname "$tree/$file")"
    [ -f "$tree/$file" ] || : >"$tree/$file"
    cp "$tree/$file" "$tree/$file.kept"
    printf '%s\n' "$line" >>"$tree/$file"
    if output=$("$check" "$tree" 2>&1); then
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
}
