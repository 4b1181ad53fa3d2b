# Shared by ./run and ./test: installs what the build needs and builds.
# shellcheck shell=bash

TERVIAN_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
TERVIAN_BUILD=${TERVIAN_BUILD:-$TERVIAN_ROOT/build}

# Debian packages the suite builds and runs with: the fonts draw the scripts patients'
# names are written in (Qt falls back to them by script); the readers and servers that
# the tests check the suite's files and messages against.
TERVIAN_PACKAGES=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev libqt6sql6-sqlite libqt6sql6-psql libgl-dev
  libsqlite3-dev libpq-dev libsodium-dev libcurl4-openssl-dev libxlsxwriter-dev
  libgtest-dev libgmock-dev libbenchmark-dev libcpp-httplib-dev libharfbuzz-dev libdeflate-dev libcups2-dev libfontconfig-dev
  postgresql poppler-utils cups-client cups fonts-dejavu-core
  fonts-lohit-deva fonts-lohit-taml fonts-lohit-telu fonts-lohit-knda fonts-lohit-mlym
  fonts-lohit-beng-bengali fonts-lohit-gujr fonts-lohit-guru fonts-lohit-orya
  python3-openpyxl unrtf pandoc python3-aiosmtpd openssl unzip
)

# What ./test needs beyond them: a private X server with a window manager, on which the
# windows' real frames are checked.
TERVIAN_TEST_PACKAGES=(xvfb openbox x11-utils)
TERVIAN_TEST_PACKAGES+=(python3-pdfminer)  # a second reader of the PDFs, of another family than poppler: it reads the fonts' text maps alone
TERVIAN_TEST_PACKAGES+=(mupdf-tools)  # a third reader of the PDFs (mutool), of a third family: the text maps and the fonts' own advances

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

install_missing_packages() {
  local missing=()
  local p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    as_root apt-get update -qq
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
  fi
}

# build_suite [--programs] [build type] [cmake options...]
# With --programs only the programs and what they load are built (./run); without it
# everything, the tests included (./test).
build_suite() {
  local target=()
  if [ "${1:-}" = --programs ]; then
    target=(--target programs)
    shift
  fi
  local type=${1:-RelWithDebInfo}
  shift || true
  cmake -S "$TERVIAN_ROOT" -B "$TERVIAN_BUILD" -G Ninja -DCMAKE_BUILD_TYPE="$type" "$@" >/dev/null
  cmake --build "$TERVIAN_BUILD" -j "${TERVIAN_BUILD_JOBS:-$(nproc)}" "${target[@]}"
}

# Prepares the database of the program folder $1 (tables, the first start's defaults and,
# on a fresh database, the administrator) and starts the launcher, TervianGateway, with the
# remaining arguments; the launcher starts the module programs the user may open. The
# administrator's password that TERVIAN_ADMIN_PASSWORD may give reaches the first start
# alone: neither the program nor anything it starts inherits it.
start_suite() {
  local bin=$1
  shift
  "$bin/tervian-firststart"
  unset TERVIAN_ADMIN_PASSWORD
  exec "$bin/TervianGateway" "$@"
}

# Starts a private PostgreSQL server for this run: its own data folder and port, run as an
# ordinary user (the server refuses root), stopped when the calling script exits. Exports
# TERVIAN_TEST_PG_HOST/PORT/USER. With "durable", commits are flushed to disk as a
# hospital's server would; tests run without that. Further arguments are the server's own
# options, after the defaults (a benchmark's "-c max_connections=400", say).
start_private_postgres() {
  local durability=${1:-fast}
  shift || true
  local extra=("$@")
  pg_bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
  pg_dir=$(mktemp -d /tmp/tervian-pg.XXXXXX)
  # TERVIAN_PRIVATE_PG_PORT gives the port (runs sharing a machine keep apart); else the
  # first free one from a random start.
  local port=${TERVIAN_PRIVATE_PG_PORT:-$(( 56000 + RANDOM % 4000 ))}
  if [ -n "${TERVIAN_PRIVATE_PG_PORT:-}" ]; then
    if (exec 3<>/dev/tcp/127.0.0.1/$port) 2>/dev/null; then
      echo "the port $port of TERVIAN_PRIVATE_PG_PORT is taken" >&2
      return 1
    fi
  else
    while (exec 3<>/dev/tcp/127.0.0.1/$port) 2>/dev/null; do port=$((port + 1)); done
  fi
  local user
  user=$(id -un)
  run_pg() { "$@"; }
  if [ "$(id -u)" -eq 0 ]; then
    user=postgres
    id postgres >/dev/null 2>&1 || useradd --system --no-create-home postgres
    chown postgres "$pg_dir"
    run_pg() { runuser -u postgres -- "$@"; }
  fi
  trap stop_private_postgres EXIT
  local options="-p $port -k $pg_dir -c listen_addresses=127.0.0.1 -c max_connections=200"
  [ "$durability" = durable ] || options="$options -c fsync=off"
  [ ${#extra[@]} -eq 0 ] || options="$options ${extra[*]}"
  run_pg "$pg_bin/initdb" -D "$pg_dir/data" -U "$user" --auth=trust --locale=C --encoding=UTF8 >/dev/null
  run_pg "$pg_bin/pg_ctl" -D "$pg_dir/data" -l "$pg_dir/server.log" -w -o "$options" start >/dev/null
  export TERVIAN_TEST_PG_HOST=127.0.0.1 TERVIAN_TEST_PG_PORT=$port TERVIAN_TEST_PG_USER=$user
}

stop_private_postgres() {
  run_pg "$pg_bin/pg_ctl" -D "$pg_dir/data" -m immediate stop >/dev/null 2>&1 || true
  rm -rf "$pg_dir"
}

# Builds the benchmarks and the programs the start-up benchmark starts (Release, in their
# own build folder; the target bench depends on both), on TERVIAN_BENCH_JOBS jobs (every
# core by default).
build_benchmarks() {
  TERVIAN_BUILD=${TERVIAN_BENCH_BUILD:-$TERVIAN_ROOT/build-bench}
  cmake -S "$TERVIAN_ROOT" -B "$TERVIAN_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTERVIAN_BENCH=ON >/dev/null
  cmake --build "$TERVIAN_BUILD" -j "${TERVIAN_BENCH_JOBS:-$(nproc)}" --target bench
}

# Puts the Noto Sans faces in folder $1 with a fontconfig file, $1/fonts.conf, that adds
# them to the machine's configuration and prefers them for sans-serif, as a machine with
# Debian's fonts-noto-core installed does. The faces come out of that package, fetched
# from the Debian registry and unpacked, never installed: the windows' frames are checked
# under a second common face without changing the machine's fonts. Kept once there.
fetch_noto_sans() {
  local dir=$1
  [ -f "$dir/fonts.conf" ] && return 0
  mkdir -p "$(dirname "$dir")"
  local work
  work=$(mktemp -d "$dir.XXXXXX") || return 1
  if ! (cd "$work" && { apt-get download fonts-noto-core >/dev/null 2>&1 \
        || { as_root apt-get update -qq && apt-get download fonts-noto-core >/dev/null; }; }); then
    echo "fonts-noto-core could not be fetched" >&2
    rm -rf "$work"
    return 1
  fi
  dpkg-deb -x "$work"/fonts-noto-core_*.deb "$work/package"
  mkdir -p "$work/fonts" "$work/cache"
  cp "$work"/package/usr/share/fonts/truetype/noto/NotoSans-{Regular,Bold,Italic,BoldItalic}.ttf "$work/fonts/"
  rm -rf "$work/package" "$work"/fonts-noto-core_*.deb
  # The private cache comes first, so nothing is written to the machine's.
  cat > "$work/fonts.conf" <<CONF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <cachedir>$dir/cache</cachedir>
  <dir>$dir/fonts</dir>
  <alias binding="strong"><family>sans-serif</family><prefer><family>Noto Sans</family></prefer></alias>
  <include ignore_missing="yes">/etc/fonts/fonts.conf</include>
</fontconfig>
CONF
  rm -rf "$dir"
  mv "$work" "$dir"
}
