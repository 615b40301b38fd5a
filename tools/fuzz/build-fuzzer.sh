# Sourced by tools/fuzz-*: configures the fuzz build (clang, -DVELTRONA_FUZZ=ON)
# in build-fuzz/ (or FUZZ_BUILD_DIR) and builds fuzzer targets, whose sources
# CMake knows. Sets $out to the build folder.
#   build_fuzzer <target>...
build_fuzzer() {
  out="${FUZZ_BUILD_DIR:-$top/build-fuzz}"
  local launcher=()
  if command -v ccache >/dev/null; then
    launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  fi
  cmake -S "$top" -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER="${CC_FUZZ:-/usr/bin/clang}" -DCMAKE_CXX_COMPILER="${CXX_FUZZ:-/usr/bin/clang++}" \
    "${launcher[@]}" -DVELTRONA_FUZZ=ON -DBUILD_TESTING=OFF >/dev/null
  local targets=()
  for target in "$@"; do targets+=(--target "$target"); done
  cmake --build "$out" -j "${JOBS:-4}" "${targets[@]}"
}
