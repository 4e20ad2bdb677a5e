# Build settings: copied at configure time, so tests and the game find them
# in the baked folder even when only some targets are built.
configure_file(${CMAKE_CURRENT_SOURCE_DIR}/config/default.json
               ${NAUTILO_ASSET_OUT}/config/default.json COPYONLY)
