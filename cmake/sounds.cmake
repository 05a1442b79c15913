# The sound build: .sound sources synthesized and .voice sources spoken into WAV clips
# under generated/sounds, before the game and the engine tests are built.
file(GLOB SOUND_TOOL_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/sound/*.cpp)
list(FILTER SOUND_TOOL_SOURCES EXCLUDE REGEX ".*/main\\.cpp$")
add_library(sound_synth STATIC ${SOUND_TOOL_SOURCES})
target_include_directories(sound_synth PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(sound_synth PUBLIC nlohmann_json::nlohmann_json PkgConfig::SNDFILE)
add_executable(sunny_sound ${CMAKE_SOURCE_DIR}/tools/sound/main.cpp)
target_link_libraries(sunny_sound PRIVATE sound_synth)

set(SOUND_OUTPUT_DIR ${CMAKE_BINARY_DIR}/generated/sounds)
set(SOUND_OUTPUTS)

file(GLOB SOUND_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/sounds/*.sound)
foreach(source ${SOUND_SOURCES})
  get_filename_component(name ${source} NAME_WE)
  set(out ${SOUND_OUTPUT_DIR}/${name}.wav)
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${SOUND_OUTPUT_DIR}
    COMMAND sunny_sound synth ${source} ${out}
    DEPENDS ${source} sunny_sound
    COMMENT "Synthesizing sound ${name}" VERBATIM)
  list(APPEND SOUND_OUTPUTS ${out})
endforeach()

find_program(ESPEAK_NG espeak-ng)
find_program(SOX sox)
file(GLOB VOICE_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/sounds/voices/*.voice)
if(VOICE_SOURCES AND (NOT ESPEAK_NG OR NOT SOX))
  message(WARNING "espeak-ng and sox are needed for the character voices; they are not built")
elseif(VOICE_SOURCES)
  foreach(source ${VOICE_SOURCES})
    get_filename_component(name ${source} NAME_WE)
    set(stamp ${SOUND_OUTPUT_DIR}/voices/${name}.stamp)
    add_custom_command(OUTPUT ${stamp}
      COMMAND sunny_sound voice ${source} ${SOUND_OUTPUT_DIR}/voices ${stamp}
      DEPENDS ${source} sunny_sound
      COMMENT "Speaking voice ${name}" VERBATIM)
    list(APPEND SOUND_OUTPUTS ${stamp})
  endforeach()
endif()

add_custom_target(sounds ALL DEPENDS ${SOUND_OUTPUTS})
add_dependencies(sunnystreet sounds)
if(TARGET engine_tests)
  add_dependencies(engine_tests sounds)
  target_link_libraries(engine_tests PRIVATE sound_synth)
endif()
