# Shared by scripts/test and scripts/soak: the sanitizer test build and the environment its
# programs run in. Source it after setting `root`.

test_build="$root/build/test"
# One fuzz harness built as scripts/fuzz builds them (clang, its warnings, libFuzzer), without
# optimisation or instrumentation: it proves that the fuzz build still builds, and its libFuzzer
# parses the dictionaries (test fuzz.dictionaries).
clang_check_build="$root/build/fuzz-check"
clang_check_harness=dist_file_fuzz

# Configures the test build (AddressSanitizer + UndefinedBehaviorSanitizer).
configure_test_build() {
  export CCACHE_BASEDIR="$root"
  cmake -S "$root" -B "$test_build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g1 -O1" \
    -DVELTRUM_SANITIZE=ON -DVELTRUM_TESTS=ON -DVELTRUM_PRECOMPILE=ON \
    -DVELTRUM_CLANG_HARNESS="$clang_check_build/tests/fuzz/$clang_check_harness" >/dev/null
}

# Configures and builds the clang harness above.
build_clang_check() {
  export CCACHE_BASEDIR="$root"
  CC=clang CXX=clang++ cmake -S "$root" -B "$clang_check_build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_C_FLAGS_DEBUG="-O0" -DCMAKE_CXX_FLAGS_DEBUG="-O0" -DVELTRUM_FUZZ=ON -DVELTRUM_FUZZ_CHECK=ON >/dev/null
  cmake --build "$clang_check_build" --target "$clang_check_harness"
}

# A throw-away home under $1, a silent sound back-end and the sanitizers' settings.
export_test_environment() {
  export HOME="$1/home" XDG_CONFIG_HOME="$1/home/.config" XDG_DOCUMENTS_DIR="$1/home/Documents"
  mkdir -p "$XDG_DOCUMENTS_DIR"
  export ALSOFT_DRIVERS=null
  # llvmpipe renders in the calling thread: its worker threads, still alive when the process exits,
  # can make LeakSanitizer's stop-the-world tracer crash (seen as "Tracer caught signal 11" after a
  # test that passed), depending only on how the test program happens to be laid out.
  export LP_NUM_THREADS=0
  export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0"
  # The leak checker's walk over the dynamic thread-local blocks of libraries loaded at run time
  # (the GL driver, the sound back-end) can read a stale block under this system's C library and
  # crash after every test has passed; those libraries' memory is suppressed above anyway.
  export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:intercept_tls_get_addr=0"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
}
