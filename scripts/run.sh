#!/usr/bin/env bash
# Sets up what is missing, builds, starts the private database (creating it
# with demo data on first use and whenever db/ changed) and runs the host with the plug-ins on it.
# Extra arguments go to the host (e.g. --user CONSULTA, --language 2).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/setup.sh"
build=$(bash "$root/scripts/build.sh" | tail -n 1)
bash "$root/db/cluster.sh" init
# The demo database follows the checkout: made anew when db/ changed.
if ! bash "$root/db/cluster.sh" current dorva; then
  bash "$root/db/cluster.sh" createdb dorva --demo
fi
eval "$(bash "$root/db/cluster.sh" env)"
export SUPRIMENTOS_PASSWORD="${SUPRIMENTOS_PASSWORD:-$DORVA_DEMO_PASSWORD}"
exec "$build/bin/suprimentos-host" --server "dbname=dorva host=$PGHOST port=$PGPORT" \
  --user COMPRADOR "$@"
