# Sourced by the setup scripts: installs the Debian packages named that are
# not installed yet, with one apt run for all of them.
install_missing() {
  local missing=() p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -gt 0 ] || return 0
  echo "Installing: ${missing[*]}"
  local sudo=""; [ "$(id -u)" -eq 0 ] || sudo=sudo
  $sudo apt-get -o DPkg::Lock::Timeout=600 update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "${missing[@]}"
}

# What scripts/install-maven.sh needs; Debian's plugins let Maven work offline.
maven_packages=(maven libmaven-install-plugin-java libmaven-compiler-plugin-java libmaven-resources-plugin-java)
