#!/usr/bin/env bash
# Installs the Debian 12 packages the project builds and runs with, only those not yet installed,
# so that a prepared machine passes through in a few seconds.
set -euo pipefail

PACKAGES=(
  # toolchain
  build-essential cmake ninja-build ccache pkg-config git
  # the linker of the large test executables
  lld
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev
  # Qt 5 and the plotting and 3D libraries
  qtbase5-dev qtbase5-dev-tools qttools5-dev qttools5-dev-tools libqt5svg5-dev qt3d5-dev
  qt5-image-formats-plugins libqwt-qt5-dev libqt5opengl5-dev
  # whether an X display composes translucent windows
  libqt5x11extras5-dev
  # numerics, images, documents
  libeigen3-dev libopencv-dev libtbb-dev libpodofo-dev libfontconfig-dev libxlsxwriter-dev
  # formats and parsing
  libyaml-cpp-dev nlohmann-json3-dev libdocopt-dev libzip-dev libquazip5-dev zlib1g-dev
  # boost: log, locale, filesystem, signals2, property_tree, geometry, date_time, asio
  libboost-all-dev
  # contracts and narrowing
  libmsgsl-dev
  # network and cryptography
  libcurl4-openssl-dev libssl-dev libcrypto++-dev libjwt-dev
  # writing the reader's template archives as a stream onto an open file
  libminizip-dev
  # the offscreen and X11 platforms for running the window, and the fonts the tests measure
  xvfb xauth fonts-dejavu-core fonts-noto-cjk fonts-liberation2
  # Mesa's software OpenGL, on which the 3D view is drawn under Xvfb
  libgl1-mesa-dri
  # a loopback HTTP server for the data-service tests
  libcpp-httplib-dev
  # the decimal-comma locale the whole suite runs under
  locales
  # reading PDF reports back in tests, and looking at screenshots
  poppler-utils imagemagick
)

missing=()
for p in "${PACKAGES[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done

SUDO=""
if [[ $(id -u) -ne 0 ]]; then SUDO="sudo"; fi

if ((${#missing[@]} == 0)); then
  echo "install-deps: all ${#PACKAGES[@]} packages present"
else
  echo "install-deps: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The tests run under a locale whose decimal mark is a comma (scripts/test.sh), so that a number
# written or read through the process locale fails them. The suites that write files and exports
# run again under a locale whose digits are not ASCII (fa_IR), so that a date or number written
# through the process locale fails them; tr_TR, where "I" has no single-byte lower case, shows
# letter-case folding that follows the process locale.
for name in de_DE fa_IR tr_TR; do
  if ! locale -a 2>/dev/null | grep -qix "${name}\.utf-\?8"; then
    echo "install-deps: generating the ${name}.UTF-8 locale"
    $SUDO localedef -i "$name" -f UTF-8 "${name}.UTF-8"
  fi
done
