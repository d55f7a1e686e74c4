#!/usr/bin/env bash
# Installs Debian's Chromium for the browser check and benchmark when it is missing; uses
# sudo when not run as root.
set -euo pipefail
command -v chromium >/dev/null 2>&1 && exit 0
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then sudo_cmd=(sudo); else
    echo "install-chromium: need root or sudo to install chromium" >&2; exit 1
  fi
fi
echo "install-chromium: installing chromium" >&2
"${sudo_cmd[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq chromium >/dev/null
