#!/usr/bin/env bash
# The private PostgreSQL cluster that stands in for the product's database:
# creates and starts it, loads fresh product databases into it and prints
# the settings a shell, the host or a test needs. Run without arguments for
# the list of commands.
set -euo pipefail

DB_SRC=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
REPO_DIR=$(dirname "$DB_SRC")
PG_BIN=${DORVA_PG_BIN:-/usr/lib/postgresql/15/bin}
SERVER_USER=postgres # runs the server when this script runs as root
ADMIN_USER=dorva_admin
TEMPLATE_DB=dorva_template
LOGIN_USERS="'DORVA', 'COMPRADOR', 'CONSULTA', 'GERENTE'"
SETTING_KEYS=(DORVA_ADMIN_USER DORVA_ADMIN_PASSWORD DORVA_ROLE_PASSWORD DORVA_DEMO_PASSWORD PGHOST PGPORT)

# Load order of a product database, relative to db/. The routines come
# before the tables so that defaults, triggers and views may call them
# (function bodies are not checked while loading); every file in
# routines/ is loaded, in name order. The tables and the demo data load the
# files listed here first, then every other file of their folder in name
# order, so a screen's own tables and data can live in a file of their own.
SETUP_FILES=(setup/base.sql setup/internal.sql)
SCHEMA_FILES=(
    schema/dorva.sql
    schema/dorva_ger.sql
    schema/dorva_fis.sql
    schema/dorva_ven.sql
    schema/dorva_fin.sql
    schema/dorva_rh.sql
    schema/dorva_man.sql
    schema/dorva_mat.sql
)
GRANT_FILES=(setup/grants.sql)
# The approval rules name companies, material groups and employees, the
# supplier credits the suppliers: last.
DEMO_FILES=(demo/dorva.sql demo/dorva_ger.sql demo/dorva_fis.sql demo/dorva_ven.sql demo/dorva_fin.sql
    demo/dorva_rh.sql demo/dorva_man.sql demo/dorva_mat.sql demo/dorva_ger_alcadas.sql
    demo/dorva_fin_creditos.sql)

die() {
    printf 'cluster.sh: %s\n' "$*" >&2
    exit 1
}
say() { printf 'cluster.sh: %s\n' "$*"; }

usage() {
    cat <<EOF
Usage: db/cluster.sh COMMAND [ARGS]   (DIR defaults to $REPO_DIR/.dbdata)

  init [DIR]                     create the cluster if DIR holds none, then start it
  start [DIR]                    start the cluster
  stop [DIR]                     stop the cluster (nothing to do when it is not running)
  status [DIR]                   tell whether the cluster runs (exit 0) or not (exit 3)
  createdb NAME [--demo] [DIR]   (re)create database NAME with the product's schema,
                                 with --demo also the demo data; the cluster must exist
  test-start DIR                 wipe DIR, init, and create the template database
                                 $TEMPLATE_DB (schema and demo data) that tests clone; once per
                                 test run, refused while another run uses DIR
  test-stop DIR                  stop the test cluster of this run (not another run's)
  env [DIR]                      print export lines: PGHOST, PGPORT and the DORVA_* settings
  exists NAME [DIR]              exit 0 when database NAME exists
  current NAME [DIR]             exit 0 when database NAME exists and was made from
                                 the db/ files as they are now

createdb also takes --test-clock: the database then honours the session
setting dorva.fixed_clock in dorva.sysdate() (test-start sets it on the template).
EOF
}

is_root() { [ "$(id -u)" -eq 0 ]; }

# Runs a command as the user that owns the server.
as_server() {
    if is_root; then
        runuser -u "$SERVER_USER" -- "$@"
    else
        "$@"
    fi
}

# Writes standard input into a file that the server user owns.
server_write() { as_server tee "$1" >/dev/null; }

shell_quote() { printf "'%s'" "${1//\'/\'\\\'\'}"; }

# Absolute path of a folder, keeping a final symbolic link as it is.
absolute_dir() {
    local d=$1
    [[ $d == /* ]] || d=$PWD/$d
    while [[ $d == */ && $d != / ]]; do d=${d%/}; done
    printf '%s' "$d"
}

set_dir() {
    DIR=$(absolute_dir "${1:-$REPO_DIR/.dbdata}")
    resolve_paths
}

# The cluster's files, reached through DIR's real path: the server user may
# not be able to pass through a link's own folder.
resolve_paths() {
    local real
    real=$(realpath -m "$DIR")
    DATA=$real/data
    ENV_FILE=$real/settings.env
    LOG_FILE=$real/server.log
}

random_text() { # LENGTH CHARACTERS
    local text=""
    while [ ${#text} -lt "$1" ]; do
        text+=$(head -c 512 /dev/urandom | LC_ALL=C tr -dc "$2")
    done
    printf '%s' "${text:0:$1}"
}

check_tools() {
    [ -x "$PG_BIN/initdb" ] || die "PostgreSQL 15 not found in $PG_BIN (run scripts/setup.sh)"
    [ -f "$("$PG_BIN/pg_config" --sharedir)/extension/orafce.control" ] ||
        die "the orafce extension is not installed (run scripts/setup.sh)"
    if is_root; then
        id -u "$SERVER_USER" >/dev/null 2>&1 || die "system user $SERVER_USER not found"
    fi
}

has_cluster() { [ -f "$DATA/PG_VERSION" ]; }

require_cluster() {
    has_cluster || die "no cluster in $DIR (run: db/cluster.sh init $DIR)"
    [ -r "$ENV_FILE" ] || die "$ENV_FILE is missing or unreadable; remove $DIR and run init again"
}

is_running() { has_cluster && as_server "$PG_BIN/pg_ctl" -D "$DATA" status >/dev/null 2>&1; }

load_settings() {
    require_cluster
    # shellcheck disable=SC1090
    source "$ENV_FILE"
}

write_settings() {
    local tmp key
    tmp=$(mktemp "$(dirname "$ENV_FILE")/.settings.XXXXXX")
    for key in "${SETTING_KEYS[@]}"; do
        printf '%s=%s\n' "$key" "$(shell_quote "${!key}")" >>"$tmp"
    done
    chmod 600 "$tmp"
    mv -f "$tmp" "$ENV_FILE"
}

# The folder that holds the server's socket: DIR with links resolved.
socket_dir() {
    local real
    real=$(realpath "$DIR")
    # A Unix socket path is limited to 107 bytes.
    [ $((${#real} + 16)) -le 107 ] || die "socket path $real is too long; use a shorter DIR"
    printf '%s' "$real"
}

psql_admin() { # DATABASE PSQL-ARGS...
    local db=$1
    shift
    env -u PGSERVICE -u PGHOSTADDR PGOPTIONS="-c client_min_messages=warning" \
        PGHOST="$PGHOST" PGPORT="$PGPORT" PGUSER="$DORVA_ADMIN_USER" \
        PGPASSWORD="$DORVA_ADMIN_PASSWORD" PGDATABASE="$db" PGAPPNAME=cluster.sh \
        "$PG_BIN/psql" -X -q -v ON_ERROR_STOP=1 "$@"
}

# A fresh DIR the server user can reach; where that user cannot reach DIR
# (a parent folder it may not traverse), a folder under /tmp linked as DIR.
prepare_dir() {
    [ -L "$DIR" ] && [ ! -e "$DIR" ] && rm -f "$DIR"
    mkdir -p "$DIR"
    chmod 700 "$DIR"
    is_root || return 0
    chown "$SERVER_USER" "$DIR"
    runuser -u "$SERVER_USER" -- test -w "$DIR" -a -x "$DIR" && return 0
    [ -z "$(ls -A "$DIR")" ] || die "$SERVER_USER cannot reach $DIR, which is not empty"
    local elsewhere
    elsewhere=$(mktemp -d /tmp/dorva-db.XXXXXX)
    chown "$SERVER_USER" "$elsewhere"
    rmdir "$DIR"
    ln -s "$elsewhere" "$DIR"
    resolve_paths
    say "$SERVER_USER cannot reach $DIR; the cluster lives in $elsewhere, linked as $DIR"
}

write_server_config() {
    cat <<EOF | server_write "$DATA/pg_hba.conf"
# Unix socket only, every user with a password.
local all all scram-sha-256
EOF
    printf "\ninclude 'dorva.conf'\ninclude_if_exists 'dorva_socket.conf'\n" |
        as_server tee -a "$DATA/postgresql.conf" >/dev/null
}

# The server's settings, written at every start so that a cluster made
# before a change takes it too (db/README.md says why each is chosen).
write_settings_config() {
    cat <<EOF | server_write "$DATA/dorva.conf"
# Private cluster of the stand-in product database: reachable only through
# the Unix socket in its own folder; durability traded for speed.
listen_addresses = ''
port = $PGPORT
max_connections = 200
shared_buffers = 128MB
fsync = off
synchronous_commit = off
full_page_writes = off
lc_messages = 'C'
password_encryption = 'scram-sha-256'
log_min_messages = warning
log_checkpoints = off
log_parameter_max_length_on_error = 0
# The screens' statements: short, or one large read of a list or a sheet.
jit = off
work_mem = 64MB
maintenance_work_mem = 64MB
effective_cache_size = 1GB
random_page_cost = 1.1
EOF
}

# Cluster-wide roles: the owner of the product's objects, the product role
# that holds the users' privileges, the clean-up role of per-connection rows
# and the login users, members of the product role without inheriting it.
create_roles() {
    DORVA_DEMO_PASSWORD=$DORVA_DEMO_PASSWORD psql_admin postgres <<SQL
-- These statements carry passwords: keep them out of the server log.
SET log_min_error_statement = panic;
SET client_min_messages = warning;
\getenv demo_password DORVA_DEMO_PASSWORD
SELECT format('CREATE ROLE %I NOLOGIN', r) FROM unnest(ARRAY['dorva_owner', 'dorva_user']) AS r
 WHERE NOT EXISTS (SELECT FROM pg_roles WHERE rolname = r) \gexec
SELECT 'CREATE ROLE dorva_cleanup NOLOGIN BYPASSRLS'
 WHERE NOT EXISTS (SELECT FROM pg_roles WHERE rolname = 'dorva_cleanup') \gexec
GRANT pg_read_all_stats TO dorva_owner, dorva_cleanup;
SELECT format('CREATE ROLE %I LOGIN NOINHERIT', u) FROM unnest(ARRAY[$LOGIN_USERS]) AS u
 WHERE NOT EXISTS (SELECT FROM pg_roles WHERE rolname = u) \gexec
SELECT format('ALTER ROLE %I LOGIN NOINHERIT PASSWORD %L', u, :'demo_password')
  FROM unnest(ARRAY[$LOGIN_USERS]) AS u \gexec
SELECT format('GRANT dorva_user TO %I', u) FROM unnest(ARRAY[$LOGIN_USERS]) AS u \gexec
-- Oracle's functions and DUAL (orafce) in every database, clones included.
ALTER ROLE ALL SET search_path = oracle, "\$user", public, pg_catalog;
ALTER ROLE ALL SET orafce.varchar2_null_safe_concat = on;
SQL
}

cmd_init() {
    check_tools
    if has_cluster; then
        load_settings
        cmd_start
        create_roles
        return
    fi
    prepare_dir
    DORVA_ADMIN_USER=$ADMIN_USER
    DORVA_ADMIN_PASSWORD=$(random_text 32 'A-Za-z0-9')
    DORVA_ROLE_PASSWORD=$(random_text 29 'A-Z0-9')
    DORVA_DEMO_PASSWORD=$(random_text 16 'A-Za-z0-9')
    PGHOST=$(socket_dir)
    PGPORT=${DORVA_PORT:-5432}
    write_settings

    local pwfile init_log
    init_log=$(dirname "$DATA")/initdb.log
    pwfile=$(mktemp "$(dirname "$DATA")/.pw.XXXXXX")
    trap 'rm -f "$pwfile"' EXIT
    printf '%s\n' "$DORVA_ADMIN_PASSWORD" >"$pwfile"
    is_root && chown "$SERVER_USER" "$pwfile"
    if ! as_server "$PG_BIN/initdb" -D "$DATA" -U "$ADMIN_USER" --pwfile="$pwfile" \
        --auth=scram-sha-256 -E UTF8 --locale=C.UTF-8 --no-sync --no-instructions \
        >"$init_log" 2>&1; then
        cat "$init_log" >&2
        die "initdb failed in $DATA"
    fi
    rm -f "$pwfile" "$init_log"
    trap - EXIT
    write_server_config
    cmd_start
    create_roles
    say "cluster created in $DIR"
}

cmd_start() {
    load_settings
    write_settings_config
    if is_running; then
        # Settings that need no restart take effect now.
        as_server "$PG_BIN/pg_ctl" -D "$DATA" -s reload
        say "already running in $DIR"
        return
    fi
    PGHOST=$(socket_dir)
    write_settings
    printf "unix_socket_directories = '%s'\n" "${PGHOST//\'/\'\'}" |
        server_write "$DATA/dorva_socket.conf"
    if ! as_server "$PG_BIN/pg_ctl" -D "$DATA" -l "$LOG_FILE" -w -t 60 -s start; then
        tail -n 20 "$LOG_FILE" >&2 || true
        die "the server did not start (log: $LOG_FILE)"
    fi
    say "started in $DIR"
}

cmd_stop() {
    if ! is_running; then
        say "not running in $DIR"
        return
    fi
    as_server "$PG_BIN/pg_ctl" -D "$DATA" -m fast -w -t 60 -s stop
    say "stopped in $DIR"
}

cmd_status() {
    if ! has_cluster; then
        say "no cluster in $DIR"
        exit 3
    fi
    if is_running; then
        load_settings
        say "running in $DIR (socket folder $PGHOST, port $PGPORT)"
    else
        say "not running in $DIR"
        exit 3
    fi
}

cmd_env() {
    load_settings
    local key
    for key in PGHOST PGPORT "${SETTING_KEYS[@]:0:4}"; do
        printf 'export %s=%s\n' "$key" "$(shell_quote "${!key}")"
    done
}

# The listed files of FOLDER, then the folder's other .sql files in name order.
listed_then_rest() { # FOLDER LISTED...
    local folder=$1 file
    shift
    printf '%s\n' "$@"
    for file in "$DB_SRC/$folder"/*.sql; do
        file=$folder/${file##*/}
        [[ " $* " == *" $file "* ]] || printf '%s\n' "$file"
    done
}

sql_include() { printf "\\\\i '%s'\n" "${1//\'/\'\'}"; }

# The whole load of one database as one psql script.
load_script() { # NAME DEMO TEST_CLOCK
    local name=$1 demo=$2 test_clock=$3 file salt hash
    salt=$(head -c 16 /dev/urandom | od -An -tx1 | tr -d ' \n')
    hash=$(printf '%s' "$salt$DORVA_ROLE_PASSWORD" | sha256sum | cut -d' ' -f1)
    cat <<SQL
SET client_min_messages = warning;
CREATE EXTENSION orafce;
ALTER DATABASE "$name" SET search_path = oracle, "\$user", public, pg_catalog;
ALTER DATABASE "$name" SET orafce.varchar2_null_safe_concat = on;
SET search_path = oracle, "\$user", public, pg_catalog;
SET check_function_bodies = off;
SET ROLE dorva_owner;
SQL
    for file in "${SETUP_FILES[@]}"; do sql_include "$DB_SRC/$file"; done
    for file in "$DB_SRC"/routines/*.sql; do sql_include "$file"; done
    for file in $(listed_then_rest schema "${SCHEMA_FILES[@]}") "${GRANT_FILES[@]}"; do
        sql_include "$DB_SRC/$file"
    done
    printf "INSERT INTO dorva_internal.role_password (salt, hash) VALUES ('%s', '%s');\n" "$salt" "$hash"
    if [ "$test_clock" = yes ]; then
        echo "INSERT INTO dorva_internal.setting (name, value) VALUES ('fixed_clock_allowed', 'yes');"
    fi
    if [ "$demo" = yes ]; then
        for file in $(listed_then_rest demo "${DEMO_FILES[@]}"); do sql_include "$DB_SRC/$file"; done
    fi
    echo "RESET ROLE;"
}

create_database() { # NAME DEMO TEST_CLOCK
    local name=$1
    psql_admin postgres -c "DROP DATABASE IF EXISTS \"$name\" WITH (FORCE)" \
        -c "CREATE DATABASE \"$name\" OWNER dorva_owner TEMPLATE template0 ENCODING 'UTF8'"
    if ! load_script "$@" | psql_admin "$name" --single-transaction -f -; then
        psql_admin postgres -c "DROP DATABASE IF EXISTS \"$name\" WITH (FORCE)" || true
        die "loading database $name failed (see the error above)"
    fi
    psql_admin postgres -c "COMMENT ON DATABASE \"$name\" IS 'db $(source_digest)'"
}

source_digest() { # of every SQL file a database is made from
    find "$DB_SRC" -name '*.sql' -print0 | LC_ALL=C sort -z | xargs -0 cat | sha256sum | cut -c1-16
}

cmd_createdb() {
    local name="" demo=no test_clock=no dir="" arg
    for arg in "$@"; do
        case $arg in
        --demo) demo=yes ;;
        --test-clock) test_clock=yes ;;
        -*) die "createdb: unknown option $arg" ;;
        *)
            if [ -z "$name" ]; then
                name=$arg
            elif [ -z "$dir" ]; then
                dir=$arg
            else
                die "createdb: too many arguments"
            fi
            ;;
        esac
    done
    [ -n "$name" ] || die "createdb: database name missing"
    [[ $name =~ ^[a-z_][a-z0-9_]{0,62}$ ]] ||
        die "createdb: '$name' is not a valid name (lower-case letters, digits and _)"
    set_dir "$dir"
    check_tools
    load_settings
    is_running || cmd_start
    create_database "$name" "$demo" "$test_clock"
    say "database $name created$([ "$demo" = yes ] && echo ' with demo data')"
}

cmd_exists() { # NAME [DIR]: exit 0 when the database exists
    [ $# -ge 1 ] && [ $# -le 2 ] || die "exists: database name missing"
    set_dir "${2:-}"
    check_tools
    load_settings
    is_running || return 1
    [ "$(psql_admin postgres -tAc "SELECT 1 FROM pg_database WHERE datname = '${1//\'/}'")" = 1 ]
}

cmd_current() { # NAME [DIR]: exit 0 when the database was made from the files as they are
    cmd_exists "$@" || return 1
    [ "$(psql_admin postgres -tAc "SELECT shobj_description(oid, 'pg_database') FROM pg_database
                                  WHERE datname = '${1//\'/}'")" = "db $(source_digest)" ]
}

looks_like_cluster_dir() {
    [ -f "$1/settings.env" ] || [ -f "$1/data/PG_VERSION" ] || [ -z "$(ls -A "$1")" ]
}

wipe_dir() {
    [ -e "$DIR" ] || [ -L "$DIR" ] || return 0
    local target=$DIR
    [ -L "$DIR" ] && target=$(readlink -f "$DIR")
    if [ -d "$target" ]; then
        looks_like_cluster_dir "$target" || die "$DIR does not look like a cluster folder; not wiping it"
        if is_running; then
            as_server "$PG_BIN/pg_ctl" -D "$DATA" -m immediate -w -s stop || true
        fi
        rm -rf -- "$target"
    fi
    [ -L "$DIR" ] && rm -f -- "$DIR"
    return 0
}

# The test run a test cluster belongs to: the ctest process running the
# fixture (this script's parent), named by its pid and start time so that a
# pid used again is another run.
run_id() {
    local pid=${DORVA_TEST_RUN_PID:-$PPID} started
    started=$(process_start "$pid") || return 1
    printf '%s:%s' "$pid" "$started"
}
process_start() { # PID: its start time in ticks since boot; fails when it is gone
    local stat
    stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 1
    stat=${stat##*) } # the fields after the command's name
    read -ra fields <<<"$stat"
    printf '%s' "${fields[19]}"
}
run_alive() { # RUN-ID
    local started
    started=$(process_start "${1%%:*}") && [ "$started" = "${1#*:}" ]
}

# One test cluster per test run: the run that started it owns it (DIR.run);
# the run's own fixture started again (ctest --repeat) finds it up and
# leaves it alone, and another run using the same folder meanwhile is
# refused instead of wiping the cluster under the first run's tests.
cmd_test_start() {
    [ $# -eq 1 ] || die "test-start: the cluster folder is required"
    set_dir "$1"
    check_tools
    mkdir -p "$(dirname "$DIR")"
    exec 8>"$DIR.lock"
    flock 8
    local me owner=
    me=$(run_id) || die "test-start: cannot name this test run"
    [ -f "$DIR.run" ] && owner=$(cat "$DIR.run")
    if [ -n "$owner" ] && run_alive "$owner" && is_running; then
        if [ "$owner" = "$me" ]; then
            say "test cluster of this run already up in $DIR"
            return
        fi
        die "another test run (ctest, pid ${owner%%:*}) uses the test cluster in $DIR;" \
            "let it finish or build in another folder"
    fi
    # The server must not inherit the lock: it would hold it while it runs.
    wipe_dir 8>&-
    cmd_init 8>&-
    create_database "$TEMPLATE_DB" yes yes
    psql_admin postgres -c "ALTER DATABASE $TEMPLATE_DB WITH IS_TEMPLATE true ALLOW_CONNECTIONS false"
    printf '%s\n' "$me" >"$DIR.run"
    say "test cluster ready in $DIR (template $TEMPLATE_DB)"
}

# Stops the test cluster of this run; a cluster that another live run
# owns is left running for it.
cmd_test_stop() {
    [ $# -eq 1 ] || die "test-stop: the cluster folder is required"
    set_dir "$1"
    mkdir -p "$(dirname "$DIR")"
    exec 8>"$DIR.lock"
    flock 8
    local me owner=
    me=$(run_id) || me=
    [ -f "$DIR.run" ] && owner=$(cat "$DIR.run")
    if [ -n "$owner" ] && [ "$owner" != "$me" ] && run_alive "$owner"; then
        say "the test cluster in $DIR belongs to another test run (ctest, pid ${owner%%:*}); left running"
        return
    fi
    cmd_stop 8>&-
    rm -f -- "$DIR.run"
}

main() {
    local command=${1:-}
    [ $# -gt 0 ] && shift
    case $command in
    init | start | stop | status | env)
        [ $# -le 1 ] || die "$command: too many arguments"
        set_dir "${1:-}"
        case $command in
        init) cmd_init ;;
        start) check_tools && cmd_start ;;
        stop) cmd_stop ;;
        status) cmd_status ;;
        env) cmd_env ;;
        esac
        ;;
    createdb) cmd_createdb "$@" ;;
    test-start) cmd_test_start "$@" ;;
    test-stop) cmd_test_stop "$@" ;;
    exists) cmd_exists "$@" ;;
    current) cmd_current "$@" ;;
    -h | --help | help | "") usage ;;
    *)
        usage >&2
        exit 2
        ;;
    esac
}

main "$@"
