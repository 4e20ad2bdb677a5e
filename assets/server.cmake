# Dev server data: assets/server/records.json is copied and
# assets/server/images/*.svg baked to PNG, both into Server/ of the bake
# (docs/content/dev-server.md). Served over HTTP by tools/dev_server, not
# loaded as game resources, hence a folder of its own outside Art/.
find_program(RSVG_CONVERT rsvg-convert)
set(SERVER_SRC ${CMAKE_CURRENT_SOURCE_DIR}/server)
file(GLOB SERVER_IMAGE_SVGS CONFIGURE_DEPENDS ${SERVER_SRC}/images/*.svg)

set(server_outputs ${NAUTILO_ASSET_OUT}/Server/records.json)
add_custom_command(OUTPUT ${NAUTILO_ASSET_OUT}/Server/records.json
  COMMAND ${CMAKE_COMMAND} -E copy ${SERVER_SRC}/records.json ${NAUTILO_ASSET_OUT}/Server/records.json
  DEPENDS ${SERVER_SRC}/records.json
  COMMENT "Copying Server/records.json"
  VERBATIM)
foreach(svg ${SERVER_IMAGE_SVGS})
  get_filename_component(stem ${svg} NAME_WE)
  set(png ${NAUTILO_ASSET_OUT}/Server/images/${stem}.png)
  add_custom_command(OUTPUT ${png}
    COMMAND bash ${PROJECT_SOURCE_DIR}/tools/bake/bake_svg.sh ${RSVG_CONVERT} ${svg} ${png}
    DEPENDS ${svg} ${PROJECT_SOURCE_DIR}/tools/bake/bake_svg.sh
    COMMENT "Baking server image ${stem}"
    VERBATIM)
  list(APPEND server_outputs ${png})
endforeach()
add_custom_target(nautilo_assets_server DEPENDS ${server_outputs})
add_dependencies(nautilo_assets nautilo_assets_server)
# Building the server alone (as run.sh does) must bring its data along.
if(TARGET nautilo_dev_server)
  add_dependencies(nautilo_dev_server nautilo_assets_server)
endif()
