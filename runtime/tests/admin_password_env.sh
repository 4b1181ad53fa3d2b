#!/usr/bin/env bash
# The administrator's password given in the environment reaches the first start and
# neither the program it starts nor that program's children.
set -euo pipefail
. "$(dirname "$0")/../../tools/common.sh"
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
cat > "$folder/tervian-firststart" <<'SH'
#!/usr/bin/env bash
printf '%s' "${TERVIAN_ADMIN_PASSWORD:-}" > "$(dirname "$0")/firststart.seen"
SH
cat > "$folder/TervianGateway" <<'SH'
#!/usr/bin/env bash
printf '%s' "${TERVIAN_ADMIN_PASSWORD:-}" > "$(dirname "$0")/program.seen"
sh -c 'printf "%s" "${TERVIAN_ADMIN_PASSWORD:-}"' > "$(dirname "$0")/child.seen"
SH
chmod +x "$folder/tervian-firststart" "$folder/TervianGateway"
(export TERVIAN_ADMIN_PASSWORD='Adm1n!pw'; start_suite "$folder" --any-argument)
[ "$(cat "$folder/firststart.seen")" = 'Adm1n!pw' ] || { echo "the first start did not get the password"; exit 1; }
[ -z "$(cat "$folder/program.seen")" ] || { echo "the program inherited the password"; exit 1; }
[ -z "$(cat "$folder/child.seen")" ] || { echo "a child of the program inherited the password"; exit 1; }
echo ok
