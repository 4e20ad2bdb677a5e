# XML text resources (words, scene configurations, popups, rhythm charts):
# copied as they are into the baked Xml/ folder, again whenever one changes.
file(GLOB XML_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/xml/*.xml)
set(xml_outputs)
foreach(src ${XML_SOURCES})
  get_filename_component(name ${src} NAME)
  set(dest ${NAUTILO_ASSET_OUT}/Xml/${name})
  add_custom_command(OUTPUT ${dest}
    COMMAND ${CMAKE_COMMAND} -E copy ${src} ${dest}
    DEPENDS ${src}
    COMMENT "Copying Xml/${name}"
    VERBATIM)
  list(APPEND xml_outputs ${dest})
endforeach()
add_custom_target(nautilo_assets_xml DEPENDS ${xml_outputs})
add_dependencies(nautilo_assets nautilo_assets_xml)
