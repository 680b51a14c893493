# Built-ins and classes register themselves and are reached by name, so a static library would drop most of them.
# A runtime is therefore a set of object files that goes whole into every program that links it.

# dv_add_runtime(<target> <folder>...): the sources under the folders, as a target that programs link.
function(dv_add_runtime target)
  list(TRANSFORM ARGN APPEND "/*.cpp" OUTPUT_VARIABLE patterns)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${patterns})
  add_library(${target} INTERFACE)
  target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR}/src)
  if(sources)
    add_library(${target}_objects OBJECT ${sources})
    target_include_directories(${target}_objects PRIVATE ${PROJECT_SOURCE_DIR}/src)
    target_sources(${target} INTERFACE $<TARGET_OBJECTS:${target}_objects>)
  endif()
endfunction()
