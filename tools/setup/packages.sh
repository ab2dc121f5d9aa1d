# Sourced by ./varnel and ./run-tests: installs the Debian packages the build
# needs when they are missing (as root), or tells which command does it.
varnel_packages=(build-essential cmake ninja-build qt6-base-dev qt6-multimedia-dev
                 libgtest-dev libbenchmark-dev fonts-dejavu-core)

varnel_ensure_packages() {
  local missing=() p
  for p in "${varnel_packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$p")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -eq 0 ]; then
    echo "Installing missing packages: ${missing[*]}"
    DEBIAN_FRONTEND=noninteractive apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
  else
    echo "Missing Debian packages. Install them with:" >&2
    echo "  sudo apt-get install ${missing[*]}" >&2
    return 1
  fi
}
