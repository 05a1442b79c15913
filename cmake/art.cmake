# The art build: every assets/art/<atlas>/*.svg is rasterized with rsvg-convert and each folder
# is packed into generated/atlases/<atlas>.png + .json, before the game and the tests run.
find_program(RSVG_CONVERT rsvg-convert REQUIRED)

add_executable(sunny_atlas_pack tools/art/pack_atlas_main.cpp tools/art/atlas_packer.cpp
  engine/render/png_file.cpp)
target_include_directories(sunny_atlas_pack PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(sunny_atlas_pack PRIVATE PkgConfig::PNG nlohmann_json::nlohmann_json)

set(ART_RASTER_DIR ${CMAKE_BINARY_DIR}/generated/art)
set(ART_ATLAS_DIR ${CMAKE_BINARY_DIR}/generated/atlases)
set(ART_ATLAS_OUTPUTS)

file(GLOB ART_FOLDERS LIST_DIRECTORIES true CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/art/*)
foreach(folder ${ART_FOLDERS})
  if(NOT IS_DIRECTORY ${folder})
    continue()
  endif()
  get_filename_component(atlas ${folder} NAME)
  file(GLOB svgs CONFIGURE_DEPENDS ${folder}/*.svg)
  set(pngs)
  foreach(svg ${svgs})
    get_filename_component(stem ${svg} NAME_WE)
    set(png ${ART_RASTER_DIR}/${atlas}/${stem}.png)
    add_custom_command(OUTPUT ${png}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${ART_RASTER_DIR}/${atlas}
      COMMAND ${RSVG_CONVERT} --format=png --output=${png} ${svg}
      DEPENDS ${svg}
      COMMENT "Rasterizing ${atlas}/${stem}.svg" VERBATIM)
    list(APPEND pngs ${png})
  endforeach()
  if(NOT pngs)
    continue()
  endif()
  set(meta_args)
  set(meta_deps)
  if(EXISTS ${folder}/sprites.json)
    set(meta_args --meta ${folder}/sprites.json)
    set(meta_deps ${folder}/sprites.json)
  endif()
  set(outputs ${ART_ATLAS_DIR}/${atlas}.png ${ART_ATLAS_DIR}/${atlas}.json)
  add_custom_command(OUTPUT ${outputs}
    # No side above 2048: phones with small texture limits.
    COMMAND sunny_atlas_pack --out ${ART_ATLAS_DIR} --name ${atlas} --max-size 2048 ${meta_args} ${pngs}
    DEPENDS sunny_atlas_pack ${pngs} ${meta_deps}
    COMMENT "Packing atlas ${atlas}" VERBATIM)
  list(APPEND ART_ATLAS_OUTPUTS ${outputs})
endforeach()

add_custom_target(art ALL DEPENDS ${ART_ATLAS_OUTPUTS})
add_dependencies(sunnystreet art)
foreach(target engine_tests game_tests sunny_bench)
  if(TARGET ${target})
    add_dependencies(${target} art)
  endif()
endforeach()
# The packer's tests reach it through the app library, which packs more-apps bundles with it.
