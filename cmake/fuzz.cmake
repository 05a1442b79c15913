# libFuzzer harnesses (fuzz/*_fuzz.cpp), built only by the fuzz preset: clang with the
# engine and the game compiled for coverage, address and undefined-behaviour checks.
option(SUNNY_FUZZ "Build the libFuzzer harnesses (needs clang)" OFF)
if(NOT SUNNY_FUZZ)
  return()
endif()

file(GLOB FUZZ_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/fuzz/*_fuzz.cpp)
foreach(source ${FUZZ_SOURCES})
  get_filename_component(name ${source} NAME_WE)
  string(REGEX REPLACE "_fuzz$" "" target ${name})
  # Harnesses build their inputs with the tests' helpers (zip archives in memory).
  add_executable(fuzz_${target} ${source} ${CMAKE_SOURCE_DIR}/tests/support/zip_maker.cpp)
  target_include_directories(fuzz_${target} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(fuzz_${target} PRIVATE sunny_all)
  target_link_options(fuzz_${target} PRIVATE -fsanitize=fuzzer)
endforeach()
