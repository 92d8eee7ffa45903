#!/usr/bin/env bash
# Installs what building and testing the shell needs on Debian 12.
set -euo pipefail
packages=(
  cmake ninja-build g++ pkg-config   # build
  ccache                             # compiles reused across builds and CI runs (CMakeLists.txt)
  nlohmann-json3-dev                 # JSON documents
  libtsl-ordered-map-dev             # config/: tables keyed by id, in the order rows were read
  libcurl4-openssl-dev libssl-dev    # web requests, hashes
  libcpp-httplib-dev                 # loopback servers of tools and tests
  libsodium-dev                      # manifest signatures (Ed25519)
  libpolyclipping-dev                # engine/nav: inflating and joining navigation polygons
  libbox2d-dev                       # engine/physics2d
  libabsl-dev                        # engine/assets: loaded bundles by name (flat hash map)
  libgtest-dev libgmock-dev          # tests
  libbenchmark-dev                   # bench/
  clang libclang-rt-14-dev           # tests/fuzz: the libFuzzer programs (scripts/fuzz.sh)
  libmono-2.0-dev mono-runtime mono-mcs libmono-debugger-soft4.0a-cil  # script runtime, C# compiler, debugger agent
  libnewtonsoft-json5.0-cil  # a package assembly the script host's tests build a hot-fix against; bench_json's baseline
  openjdk-17-jdk-headless            # engine/host: the host activity's Java VM (JNI), javac for its jars
  libsdl2-dev libsdl2-ttf-dev        # engine/present: the window presenter (window, renderer, text)
  libpng-dev                         # engine/assets: PNG pixels of textures and sprite atlases
  fonts-noto-cjk                     # engine/present: one font for Latin, Chinese, Japanese, Korean
  xvfb                               # the window presenter's screenshot tests and bench/present
  jq curl                            # scripts/run.sh and the end-to-end tests
  nginx-light                        # the end-to-end test against a static server (it runs an
                                     # instance of its own; where the init system starts services,
                                     # Debian also starts the system's nginx on port 80)
)
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
if [ "${#missing[@]}" -gt 0 ]; then
  "${sudo[@]}" apt-get update -q
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
