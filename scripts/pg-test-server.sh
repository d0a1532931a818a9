#!/usr/bin/env bash
# A private PostgreSQL server for the tests that run on an ODBC data source.
#
#   eval "$(bash scripts/pg-test-server.sh start)"   starts it and prints the
#        export lines: PAKREL_PG_DSN (an ODBC connect string for the PostgreSQL
#        ODBC driver, superuser of the private server, no password: the server
#        listens on 127.0.0.1 only and trusts that address) and PAKREL_PG_DIR.
#   bash scripts/pg-test-server.sh stop              stops it and removes its
#        folder (PAKREL_PG_DIR, or the folder given as second argument).
#
# The server lives in a temporary folder, on a free port of the loopback
# interface, with durability switched off (test data only). initdb and the
# server refuse to run as root: as root they run as the postgres user.
# The role "pakrel_pwd" has a random password nobody is told, so that the
# tests can see a refused login.
set -euo pipefail

PG_BIN=${PAKREL_PG_BIN:-}
if [ -z "$PG_BIN" ]; then
  for d in /usr/lib/postgresql/*/bin; do
    [ -x "$d/initdb" ] && PG_BIN=$d
  done
fi
if [ -z "$PG_BIN" ] || [ ! -x "$PG_BIN/initdb" ]; then
  echo "pg-test-server: PostgreSQL non trovato (installare il pacchetto postgresql)" >&2
  exit 1
fi

# Runs a command as the owner of the server's files.
as_owner() {
  if [ "$(id -u)" -eq 0 ]; then
    runuser -u postgres -- "$@"
  else
    "$@"
  fi
}

port_free() {
  ! (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null
}

start() {
  local dir
  dir=$(mktemp -d /tmp/pakrel-pg.XXXXXX)
  chmod 755 "$dir"
  if [ "$(id -u)" -eq 0 ]; then
    chown postgres: "$dir"
  fi
  as_owner "$PG_BIN/initdb" -D "$dir/data" -U pakrel --auth=trust -E UTF8 \
    --locale=C.UTF-8 >"$dir/initdb.log" 2>&1 || {
      cat "$dir/initdb.log" >&2
      exit 1
    }

  # Password login for pakrel_pwd, trust for the rest (loopback only).
  local hba="$dir/data/pg_hba.conf"
  as_owner sh -c "printf '%s\n' 'host all pakrel_pwd 127.0.0.1/32 scram-sha-256' \
    'host all all 127.0.0.1/32 trust' 'local all all trust' > '$hba'"

  local port tries=0
  while :; do
    port=$(( 20000 + (RANDOM % 20000) ))
    tries=$((tries + 1))
    if port_free "$port"; then
      as_owner sh -c "cat >> '$dir/data/postgresql.conf'" <<EOF
listen_addresses = '127.0.0.1'
port = $port
unix_socket_directories = '$dir'
max_connections = 300
fsync = off
synchronous_commit = off
full_page_writes = off
log_min_messages = warning
EOF
      if as_owner "$PG_BIN/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 start >/dev/null 2>&1; then
        break
      fi
      # Most likely the port was taken in the meantime: try another one.
      as_owner sed -i '/^listen_addresses = /,$d' "$dir/data/postgresql.conf"
    fi
    if [ "$tries" -ge 20 ]; then
      echo "pg-test-server: avvio del server non riuscito" >&2
      cat "$dir/server.log" >&2 2>/dev/null || true
      rm -rf "$dir"
      exit 1
    fi
  done

  local secret
  secret=$(head -c 24 /dev/urandom | od -An -tx1 | tr -d ' \n')
  as_owner "$PG_BIN/psql" -h "$dir" -p "$port" -U pakrel -d postgres -q -v ON_ERROR_STOP=1 \
    -c "CREATE ROLE pakrel_pwd LOGIN PASSWORD '$secret'" >/dev/null

  echo "export PAKREL_PG_DIR='$dir'"
  echo "export PAKREL_PG_DSN='Driver={PostgreSQL Unicode};Server=127.0.0.1;Port=$port;Database=postgres;Uid=pakrel;'"
}

stop() {
  local dir=${1:-${PAKREL_PG_DIR:-}}
  if [ -z "$dir" ] || [ ! -d "$dir" ]; then
    echo "pg-test-server: nessun server da fermare" >&2
    return 0
  fi
  case "$dir" in
    /tmp/pakrel-pg.*) ;;
    *) echo "pg-test-server: cartella inattesa: $dir" >&2; exit 1 ;;
  esac
  if [ -f "$dir/data/postmaster.pid" ]; then
    as_owner "$PG_BIN/pg_ctl" -D "$dir/data" -m immediate -w stop >/dev/null 2>&1 || true
  fi
  rm -rf "$dir"
}

case "${1:-}" in
  start) start ;;
  stop) stop "${2:-}" ;;
  *) echo "uso: $0 start|stop [cartella]" >&2; exit 2 ;;
esac
