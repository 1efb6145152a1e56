# Helpers that turn a source folder into a library: every .cpp below the folder is part of it,
# so adding a file needs no edit here.
function(veltrum_sources out_var dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  set(${out_var} ${sources} PARENT_SCOPE)
endfunction()
