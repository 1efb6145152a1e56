# Helpers that turn a source folder into a library: every .cpp below the folder is part of it,
# so adding a file needs no edit here.
function(veltrum_sources out_var dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  set(${out_var} ${sources} PARENT_SCOPE)
endfunction()

# Precompiled headers. Nearly every source includes the same standard library headers, and every
# test GoogleTest's: parsing them once per target instead of once per file takes a large share off
# the build. Only headers from outside the project go in, so that editing a project header never
# rebuilds a precompiled one. The test build (scripts/test) turns them on; the Release build does
# without, as GCC 12 reports false -Warray-bounds errors inside the standard headers at -O3 when
# they are precompiled.
option(VELTRUM_PRECOMPILE "Precompile the common headers" OFF)
set(VELTRUM_COMMON_HEADERS <algorithm> <array> <cmath> <cstdint> <cstdio> <cstring> <functional> <map>
  <memory> <optional> <string> <utility> <vector>)

# veltrum_precompile(target PRIVATE headers...) or veltrum_precompile(target REUSE_FROM other):
# target_precompile_headers when they are on. Targets that share one set must be compiled with
# the same flags.
function(veltrum_precompile target)
  if(VELTRUM_PRECOMPILE)
    target_precompile_headers(${target} ${ARGN})
  endif()
endfunction()
