# Sourced by the scripts: makes sure the Debian packages the build and tests need are here.
# As root it installs what is missing; otherwise it names it and stops.
# What building the programs and running the demo needs (a library the program links goes here):
PELORIN_DEMO_PACKAGES="cmake ninja-build g++ pkg-config libzip-dev nettle-dev libfmt-dev dosbox"
# What the tests, benchmarks, fuzzing, the checks and the package add to that:
PELORIN_TEST_PACKAGES="libgtest-dev libgmock-dev libbenchmark-dev unzip zip tmux clang libclang-rt-14-dev groff-base man-db dpkg-dev clang-format clang-tidy lintian"
PELORIN_PACKAGES="$PELORIN_DEMO_PACKAGES $PELORIN_TEST_PACKAGES"

# The packages of the arguments (all of PELORIN_PACKAGES without) that are not installed.
pelorin_missing_packages() {
  local missing=""
  for p in ${*:-$PELORIN_PACKAGES}; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
  done
  echo "$missing"
}

# Installs (or names) the packages of the arguments, all of PELORIN_PACKAGES without.
pelorin_ensure_packages() {
  local missing
  # shellcheck disable=SC2086
  missing=$(pelorin_missing_packages "$@")
  [ -z "$missing" ] && return 0
  if [ "$(id -u)" = 0 ]; then
    echo "Installing:$missing"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq >/dev/null
    # shellcheck disable=SC2086
    apt-get install -y -qq --no-install-recommends $missing >/dev/null
  else
    echo "These Debian packages are missing:$missing" >&2
    echo "Install them with: sudo apt-get install$missing" >&2
    exit 3
  fi
}
