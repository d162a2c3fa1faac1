include(GoogleTest)

# One test executable, its cases discovered by CTest just before they run.
#   diagnoser_test(name SOURCES a.cpp b.cpp LIBS sdo ...)
function(diagnoser_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main Threads::Threads)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  diagnoser_warnings(${name})
  # Listing the cases takes milliseconds, but far longer than gtest's default 5 s on a loaded
  # machine.
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST NO_PRETTY_VALUES DISCOVERY_TIMEOUT 120
                       PROPERTIES ENVIRONMENT "DIAGNOSER_BUILD_DIR=${PROJECT_BINARY_DIR}")
endfunction()
