# Fonts: NanumSquareRound (Hangul and Latin) from the system's fonts-nanum
# package, with its licence next to it.
set(NAUTILO_FONT_DIR "" CACHE PATH "Folder holding NanumSquareRoundR.ttf and NanumSquareRoundB.ttf (empty: search the system)")
set(font_outputs)
foreach(face NanumSquareRoundR NanumSquareRoundB)
  find_file(FONT_${face} ${face}.ttf
    HINTS ${NAUTILO_FONT_DIR}
    PATHS /usr/share/fonts/truetype /usr/local/share/fonts
    PATH_SUFFIXES nanum fonts-nanum
    NO_DEFAULT_PATH)
  if(NOT FONT_${face})
    message(FATAL_ERROR "${face}.ttf not found: install fonts-nanum (scripts/deps.sh does) or set NAUTILO_FONT_DIR")
  endif()
  set(dest ${NAUTILO_ASSET_OUT}/Fonts/${face}.ttf)
  add_custom_command(OUTPUT ${dest}
    COMMAND ${CMAKE_COMMAND} -E copy ${FONT_${face}} ${dest}
    DEPENDS ${FONT_${face}}
    COMMENT "Copying font ${face}"
    VERBATIM)
  list(APPEND font_outputs ${dest})
endforeach()
set(dest ${NAUTILO_ASSET_OUT}/Fonts/OFL.txt)
add_custom_command(OUTPUT ${dest}
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_SOURCE_DIR}/fonts/OFL.txt ${dest}
  DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/fonts/OFL.txt
  COMMENT "Copying the font licence"
  VERBATIM)
list(APPEND font_outputs ${dest})
add_custom_target(nautilo_assets_fonts DEPENDS ${font_outputs})
add_dependencies(nautilo_assets nautilo_assets_fonts)
