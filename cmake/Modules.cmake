# Shared helpers so that each module's CMakeLists stays a few lines long.

set(RB_WARNINGS -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast
    -Wcast-align -Woverloaded-virtual -Wimplicit-fallthrough)

function(rb_apply_flags target)
  target_compile_options(${target} PRIVATE ${RB_WARNINGS})
  if(RB_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  if(RB_SANITIZE)
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  endif()
  # The fuzzing build instruments the libraries; each harness links libFuzzer itself, and the
  # build's own tools (the art baker) stay plain programs.
  get_target_property(type ${target} TYPE)
  if(RB_FUZZ AND NOT type STREQUAL "EXECUTABLE")
    target_compile_options(${target} PRIVATE ${RB_FUZZ_FLAGS})
  endif()
endfunction()

# rb_module(NAME DEPS dep...) builds engine/NAME/*.cpp into the library rb_NAME.
# Headers are included as "engine/NAME/File.h" from the source root.
function(rb_module name)
  cmake_parse_arguments(M "" "" "DEPS;PRIVATE_DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT srcs)
    # A module with headers only (or none yet) still gives its users the include path and deps.
    add_library(rb_${name} INTERFACE)
    target_include_directories(rb_${name} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(rb_${name} INTERFACE ${M_DEPS})
    return()
  endif()
  add_library(rb_${name} STATIC ${srcs})
  target_include_directories(rb_${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(rb_${name} PUBLIC ${M_DEPS} PRIVATE ${M_PRIVATE_DEPS})
  rb_apply_flags(rb_${name})
endfunction()

# rb_test(NAME DEPS dep...) builds tests/NAME/*.cpp into test_NAME and registers each case with CTest.
function(rb_test name)
  cmake_parse_arguments(T "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(test_${name} ${srcs})
  # Tests find their fixtures by these; the game itself finds its files at run time.
  target_compile_definitions(test_${name} PRIVATE RB_CONTENT_DIR="${CMAKE_SOURCE_DIR}/content"
    RB_BUILD_ASSET_DIR="${CMAKE_BINARY_DIR}/assets")
  target_link_libraries(test_${name} PRIVATE ${T_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(test_${name} PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/tests)
  rb_apply_flags(test_${name})
  gtest_discover_tests(test_${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy;RB_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
endfunction()
