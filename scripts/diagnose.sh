#!/usr/bin/env bash
# The main job: set up, build, and run one real diagnosis with the reference host.
#
# Unless DIAGNOSER_ACCOUNTS_FILE is already set, a demo accounts file in the build tree
# (build/demo/accounts) gives the current user an account in the organisation's first domain
# (USERDOMAIN, or the built-in default domain), so the diagnosis goes past the account check
# to the expiration query. Set DIAGNOSER_ACCOUNTS_FILE to diagnose with your own accounts file.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build"
"$root/scripts/setup.sh" "$build"

user=$(id -un 2>/dev/null || true)
if [[ -z "${DIAGNOSER_ACCOUNTS_FILE:-}" && -n "$user" ]]; then
  constants="$build/generated/diagnoser/OrgConstants.h"
  constant() { sed -n "s/.*$1\[\] = \"\(.*\)\";/\1/p" "$constants"; }
  domain=${USERDOMAIN:-$(constant DefaultDomainName)}
  accounts="$build/demo/accounts"
  mkdir -p "$build/demo"
  {
    echo "# Demo account written by scripts/diagnose.sh: the current user in the organisation."
    echo "$domain\\$user S-1-5$(constant OrgSidFragmentA)1001"
  } >"$accounts"
  export DIAGNOSER_ACCOUNTS_FILE="$accounts"
  echo "Demo accounts file $accounts: $domain\\$user is an organisation account." >&2
fi
exec "$build/tools/diagnoser/diagnoser" run --timeout 120
