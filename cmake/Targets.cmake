# Helpers that turn a source folder into a library: every .cpp below the folder is part of it,
# so adding a file needs no edit here.
function(veltrum_sources out_var dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  set(${out_var} ${sources} PARENT_SCOPE)
endfunction()

# Precompiled headers. Nearly every source includes the same standard library headers, and every
# test GoogleTest's: parsing them once per target instead of once per file takes a large share off
# the build. Only headers from outside the project go in, so that editing a project header never
# rebuilds a precompiled one.
set(VELTRUM_COMMON_HEADERS <algorithm> <array> <cmath> <cstdint> <cstdio> <cstring> <functional> <map>
  <memory> <optional> <string> <utility> <vector>)

# Targets compiled with the same flags share one set (target_precompile_headers REUSE_FROM).
