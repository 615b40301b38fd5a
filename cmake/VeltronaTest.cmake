include(GoogleTest)

# veltrona_add_test(<name> [SERIAL] LABELS <label>... SOURCES <file>... LIBS <target>...)
# A GoogleTest program whose tests are listed when ctest runs, each carrying the
# subsystem labels and its folder's name (ctest -L <label> runs one area, ctest -L
# <folder> one folder). Qt tests run offscreen.
function(veltrona_add_test name)
  cmake_parse_arguments(T "SERIAL" "TIMEOUT" "LABELS;SOURCES;LIBS;ENV" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main GTest::gmock Threads::Threads)
  target_compile_definitions(${name} PRIVATE
    VELTRONA_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    VELTRONA_BINARY_DIR="${PROJECT_BINARY_DIR}")
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 120)
  endif()
  # ThreadSanitizer runs a program several times slower than the plain build, and
  # the random sequences and fault plans run a fixed count: their time grows with it.
  if(VELTRONA_SANITIZE MATCHES "thread")
    math(EXPR T_TIMEOUT "${T_TIMEOUT} * 3")
  endif()
  get_filename_component(folder "${CMAKE_CURRENT_SOURCE_DIR}" NAME)
  list(APPEND T_LABELS ${folder})
  list(REMOVE_DUPLICATES T_LABELS)
  veltrona_label_folder_tests()
  # The names are the tests' own: a parameter's printed value (a struct's bytes,
  # a pointer) would change the name with every build.
  # The discovery script flattens list-valued properties (a second label would be read
  # as a property name and shift the rest), so the lists are set by a script of our own
  # that ctest runs after the discovered tests are known.
  gtest_discover_tests(${name}
    NO_PRETTY_VALUES
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT ${T_TIMEOUT})
  set(environment QT_QPA_PLATFORM=offscreen ${T_ENV})
  # SERIAL: the test talks to procsim over a pseudo-terminal in real time, where the
  # answer budgets are a few milliseconds; nothing else runs beside it.
  set(script "${CMAKE_CURRENT_BINARY_DIR}/${name}_list_properties.cmake")
  file(WRITE "${script}"
    "file(STRINGS [==[${CMAKE_CURRENT_BINARY_DIR}/${name}[1]_tests.cmake]==] tests REGEX \"^add_test\")\n"
    "foreach(line IN LISTS tests)\n"
    "  if(line MATCHES \"^add_test\\\\( *\\\\[=\\\\[(.*)\\\\]=\\\\]\")\n"
    "    set_tests_properties(\"\${CMAKE_MATCH_1}\" PROPERTIES\n"
    "      LABELS [==[${T_LABELS}]==] ENVIRONMENT [==[${environment}]==] RUN_SERIAL ${T_SERIAL})\n"
    "  endif()\n"
    "endforeach()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${script}")
endfunction()

# veltrona_add_x11_test_program(<name> SOURCES <file>... LIBS <target>...)
# A GoogleTest program that needs a real X display (run by veltrona_add_xvfb_test).
function(veltrona_add_x11_test_program name)
  cmake_parse_arguments(P "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${P_SOURCES})
  target_link_libraries(${name} PRIVATE ${P_LIBS} test_support_x11 GTest::gtest GTest::gtest_main Threads::Threads)
  target_compile_definitions(${name} PRIVATE
    VELTRONA_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    VELTRONA_BINARY_DIR="${PROJECT_BINARY_DIR}")
endfunction()

# veltrona_add_xvfb_test(<name> COMMAND <program> <arg>... [SCREEN WxHxD] [ENV NAME=value...]
#                        [LABELS <label>...] [TIMEOUT s] [SERIAL])
# A test that runs the command whole on a private Xvfb display (1280x1024x24 unless
# SCREEN says otherwise); the folder's name is added to its labels.
function(veltrona_add_xvfb_test name)
  cmake_parse_arguments(X "SERIAL" "SCREEN;TIMEOUT" "COMMAND;ENV;LABELS" ${ARGN})
  if(NOT X_SCREEN)
    set(X_SCREEN 1280x1024x24)
  endif()
  if(NOT X_TIMEOUT)
    set(X_TIMEOUT 120)
  endif()
  set(run ${PROJECT_SOURCE_DIR}/tests/support/run-under-xvfb.sh ${X_SCREEN} ${X_COMMAND})
  if(X_ENV)
    set(run ${CMAKE_COMMAND} -E env ${X_ENV} ${run})
  endif()
  add_test(NAME ${name} COMMAND ${run})
  set_tests_properties(${name} PROPERTIES LABELS "${X_LABELS}" TIMEOUT ${X_TIMEOUT})
  if(X_SERIAL)
    set_tests_properties(${name} PROPERTIES RUN_SERIAL TRUE)
  endif()
  veltrona_label_folder_tests()
endfunction()

# Once every target is known (the end of the top folder): each GoogleTest program of
# tests/ whose link closure holds the panels also links test_support_unwired_hooks,
# so that a call of a panel or setting-model hook nobody wired fails its test. Only then is the closure
# known: tests/support comes after the folders whose tests use it.
function(_veltrona_link_closure target out)
  set(closure "")
  set(pending ${target})
  list(LENGTH pending left)
  while(left GREATER 0)
    list(POP_FRONT pending current)
    list(LENGTH pending left)
    if(NOT TARGET ${current} OR current IN_LIST closure)
      continue()
    endif()
    list(APPEND closure ${current})
    get_target_property(imported ${current} IMPORTED)
    if(imported)
      continue()
    endif()
    foreach(property LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
      get_target_property(links ${current} ${property})
      if(NOT links)
        continue()
      endif()
      foreach(item IN LISTS links)
        if(item MATCHES "^\\$<LINK_ONLY:([^>]+)>$")
          set(item ${CMAKE_MATCH_1})
        endif()
        list(APPEND pending ${item})
      endforeach()
    endforeach()
    list(LENGTH pending left)
  endwhile()
  set(${out} ${closure} PARENT_SCOPE)
endfunction()

function(_veltrona_executables_under dir out)
  set(found "")
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "EXECUTABLE")
      list(APPEND found ${target})
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    _veltrona_executables_under(${sub} sub_found)
    list(APPEND found ${sub_found})
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

function(_veltrona_link_unwired_hook_failures)
  if(NOT TARGET test_support_unwired_hooks)
    return()
  endif()
  _veltrona_executables_under(${PROJECT_SOURCE_DIR}/tests programs)
  foreach(program IN LISTS programs)
    _veltrona_link_closure(${program} closure)
    if("GTest::gtest" IN_LIST closure AND "panels" IN_LIST closure)
      target_link_libraries(${program} PRIVATE test_support_unwired_hooks)
    endif()
  endforeach()
endfunction()
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL _veltrona_link_unwired_hook_failures)

# veltrona_label_folder_tests(): once the current folder is read to its end, each
# test it added with add_test also carries the folder's name as a label, so that
# ctest -L <folder> runs the folder (veltrona_add_test does the same for its own).
function(veltrona_label_folder_tests)
  get_property(armed DIRECTORY PROPERTY VELTRONA_FOLDER_LABELS)
  if(NOT armed)
    set_property(DIRECTORY PROPERTY VELTRONA_FOLDER_LABELS TRUE)
    cmake_language(DEFER CALL _veltrona_append_folder_label)
  endif()
endfunction()

function(_veltrona_append_folder_label)
  get_filename_component(folder "${CMAKE_CURRENT_SOURCE_DIR}" NAME)
  get_property(tests DIRECTORY PROPERTY TESTS)
  foreach(test IN LISTS tests)
    get_test_property(${test} LABELS labels)
    if(NOT folder IN_LIST labels)
      set_property(TEST ${test} APPEND PROPERTY LABELS ${folder})
    endif()
  endforeach()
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
