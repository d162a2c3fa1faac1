# How our own targets are built: every one with the project's warnings, and one static library
# per subsystem.

# Our own code builds with every warning as an error; generated code does not.
function(diagnoser_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
endfunction()

# One static library per subsystem: explicit sources, our warnings. Which headers a library may
# include is the layer order of Layers.cmake, checked by the suite's "layering" test.
function(diagnoser_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;PUBLIC_LIBS;PRIVATE_LIBS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR} ${DIAGNOSER_GENERATED_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_LIBS} PRIVATE ${ARG_PRIVATE_LIBS})
  diagnoser_warnings(${name})
endfunction()
