# Sourced by tools/fuzz-description and tools/fuzz-settingfile: configures the
# fuzz build (clang, -DVELTRONA_FUZZ=ON) in build-fuzz/ and builds one fuzzer
# target, whose sources CMake knows. Sets $out to the build folder.
#   build_fuzzer <target>
build_fuzzer() {
  out="$top/build-fuzz"
  cmake -S "$top" -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER="${CC_FUZZ:-/usr/bin/clang}" -DCMAKE_CXX_COMPILER="${CXX_FUZZ:-/usr/bin/clang++}" \
    -DVELTRONA_FUZZ=ON -DBUILD_TESTING=OFF >/dev/null
  cmake --build "$out" -j "${JOBS:-4}" --target "$1"
}
