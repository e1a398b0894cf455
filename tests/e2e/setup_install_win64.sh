#!/usr/bin/env bash
# The installer's test in a 64-bit prefix, where a 32-bit program's writes to
# the system folder are redirected as on 64-bit Windows.
export E2E_ARCH=win64
exec bash "$(dirname "$0")/setup_install.sh"
