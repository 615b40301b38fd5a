include(GoogleTest)

# veltrona_add_test(<name> LABELS <label>... SOURCES <file>... LIBS <target>...)
# A GoogleTest program whose tests are listed when ctest runs, each carrying the
# subsystem labels (ctest -L <label> runs one area). Qt tests run offscreen.
function(veltrona_add_test name)
  cmake_parse_arguments(T "" "TIMEOUT" "LABELS;SOURCES;LIBS;ENV" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main GTest::gmock Threads::Threads)
  target_compile_definitions(${name} PRIVATE
    VELTRONA_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    VELTRONA_BINARY_DIR="${PROJECT_BINARY_DIR}")
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 120)
  endif()
  # The discovery script flattens list-valued properties (a second label would be read
  # as a property name and shift the rest), so the lists are set by a script of our own
  # that ctest runs after the discovered tests are known.
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT ${T_TIMEOUT})
  set(environment QT_QPA_PLATFORM=offscreen ${T_ENV})
  set(script "${CMAKE_CURRENT_BINARY_DIR}/${name}_list_properties.cmake")
  file(WRITE "${script}"
    "file(STRINGS [==[${CMAKE_CURRENT_BINARY_DIR}/${name}[1]_tests.cmake]==] tests REGEX \"^add_test\")\n"
    "foreach(line IN LISTS tests)\n"
    "  if(line MATCHES \"^add_test\\\\( *\\\\[=\\\\[(.*)\\\\]=\\\\]\")\n"
    "    set_tests_properties(\"\${CMAKE_MATCH_1}\" PROPERTIES\n"
    "      LABELS [==[${T_LABELS}]==] ENVIRONMENT [==[${environment}]==])\n"
    "  endif()\n"
    "endforeach()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${script}")
endfunction()

# veltrona_add_benchmark(<name> SOURCES <file>... LIBS <target>...)
# Also a test (label benchsmoke) that runs the program once with a minimal time, so
# that a benchmark that hangs or crashes fails the suite; it measures nothing.
function(veltrona_add_benchmark name)
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${B_SOURCES})
  target_link_libraries(${name} PRIVATE ${B_LIBS} benchmark::benchmark benchmark::benchmark_main Threads::Threads)
  add_test(NAME ${name} COMMAND ${name} --benchmark_min_time=0.001)
  set_tests_properties(${name} PROPERTIES LABELS benchsmoke TIMEOUT 300
    ENVIRONMENT QT_QPA_PLATFORM=offscreen)
endfunction()
