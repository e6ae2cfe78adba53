#!/usr/bin/env bash
# Fails when an include reaches upwards through the layers: engine, devtools, services, game, app.
# Each layer (and its tests) may include only itself and what lies below it; the outside services
# report their status through the engine (StatusEntries), not through the developer tools.
set -euo pipefail
cd "$(dirname "$0")/.."
status=0
check() { # folder, layers it must not include
  local folder=$1; shift
  local pattern
  pattern="#include \"($(IFS='|'; echo "$*"))/"
  if found=$(grep -rnE "$pattern" "$folder" --include='*.h' --include='*.cpp'); then
    echo "layer check: $folder includes a layer above it:" >&2
    echo "$found" >&2
    status=1
  fi
}
check src/engine devtools services game app
check src/devtools services game app
check src/services devtools game app
check src/game app
check tests/engine devtools services game app
check tests/devtools services game app
check tests/services devtools game app
exit $status
