# Shared by the scripts: where the trees and the cross-built libraries live.
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cache=${GLIMMER_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/glimmerdeck}
deps="$cache/mingw-i686"
build="$root/build"
jobs=${GLIMMER_JOBS:-$(nproc)}

configure_native() {
  [ -f "$build/native/build.ninja" ] ||
    cmake -S "$root" -B "$build/native" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DGLIMMER_WIN_DIR="$build/windows" >/dev/null
}
configure_windows() {
  [ -f "$build/windows/build.ninja" ] ||
    cmake -S "$root" -B "$build/windows" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake" -DGLIMMER_DEPS="$deps" >/dev/null
}
# clang with ASan + UBSan: the unit tests once more, and the fuzz targets.
configure_sanitize() {
  [ -f "$build/sanitize/build.ninja" ] ||
    CC=clang CXX=clang++ cmake -S "$root" -B "$build/sanitize" -G Ninja \
      -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGLIMMER_SANITIZE=ON -DGLIMMER_FUZZ=ON >/dev/null
}
