# cardmere_library(NAME [DEPS targets...])
#   A static library of every .cpp below the calling folder.
function(cardmere_library name)
  cmake_parse_arguments(A "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${A_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${A_DEPS})
  endif()
endfunction()

# cardmere_tests(NAME [DEPS targets...] [LABELS labels...])
#   One GoogleTest program of every .cpp in the calling folder, registered with CTest.
#   Tests find the repository through CARDMERE_SOURCE_DIR and the built tools
#   through CARDMERE_BINARY_DIR.
function(cardmere_tests name)
  cmake_parse_arguments(A "" "" "DEPS;LABELS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT srcs)
    return() # a test folder that has no tests yet
  endif()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE ${A_DEPS} GTest::gtest GTest::gmock GTest::gtest_main Threads::Threads)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_compile_definitions(${name} PRIVATE
    CARDMERE_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    CARDMERE_BINARY_DIR="${CMAKE_BINARY_DIR}")
  set(props TIMEOUT 900 ENVIRONMENT "SDL_AUDIODRIVER=dummy;SDL_VIDEODRIVER=dummy")
  if(A_LABELS)
    list(APPEND props LABELS "${A_LABELS}")
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 120 PROPERTIES ${props})
endfunction()

# cardmere_bench(NAME [DEPS targets...])
#   One Google Benchmark program of every .cpp in the calling folder.
function(cardmere_bench name)
  cmake_parse_arguments(A "" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE ${A_DEPS} benchmark::benchmark benchmark::benchmark_main)
  target_compile_definitions(${name} PRIVATE
    CARDMERE_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    CARDMERE_BINARY_DIR="${CMAKE_BINARY_DIR}")
endfunction()
