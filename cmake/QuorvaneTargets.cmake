# Shared compile settings and the helpers that turn a folder into a library or a test binary.
# Sources are picked up by folder, so adding a file never means editing a CMakeLists.

add_library(quorvane_options INTERFACE)
target_compile_features(quorvane_options INTERFACE cxx_std_20)
target_compile_options(quorvane_options INTERFACE
  -Wall -Wextra -Wpedantic -Wnon-virtual-dtor -Wold-style-cast -Wcast-align
  -Woverloaded-virtual -Wimplicit-fallthrough
  # The simulation must give the same result for the same inputs on the same build.
  -ffp-contract=off)
if(QUORVANE_WERROR)
  target_compile_options(quorvane_options INTERFACE -Werror)
endif()
if(QUORVANE_SANITIZE)
  target_compile_options(quorvane_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
    -fno-sanitize-recover=undefined)
  target_link_options(quorvane_options INTERFACE -fsanitize=address,undefined)
endif()

# quorvane_module(NAME target DIRS dir... [DEPS target...])
# A static library from every .cpp under the given folders (not recursing into sub-folders that
# are modules of their own), with the repository root on the include path.
function(quorvane_module)
  cmake_parse_arguments(M "" "NAME" "DIRS;DEPS;RECURSE_DIRS" ${ARGN})
  set(sources)
  foreach(d IN LISTS M_DIRS)
    file(GLOB found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${d}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  foreach(d IN LISTS M_RECURSE_DIRS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${d}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  if(sources)
    add_library(${M_NAME} STATIC ${sources})
    target_include_directories(${M_NAME} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${M_NAME} PUBLIC quorvane_options ${M_DEPS})
  else()
    add_library(${M_NAME} INTERFACE)
    target_include_directories(${M_NAME} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${M_NAME} INTERFACE quorvane_options ${M_DEPS})
  endif()
endfunction()

# quorvane_test(NAME target DIRS dir... DEPS target...)
# One GoogleTest binary from every .cpp under the given folders (recursively), registered with CTest.
function(quorvane_test)
  cmake_parse_arguments(T "" "NAME" "DIRS;DEPS" ${ARGN})
  set(sources)
  foreach(d IN LISTS T_DIRS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${d}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  if(NOT sources)
    return()
  endif()
  add_executable(${T_NAME} ${sources})
  target_include_directories(${T_NAME} PRIVATE ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${T_NAME} PRIVATE ${T_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${T_NAME} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QUORVANE_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
endfunction()
