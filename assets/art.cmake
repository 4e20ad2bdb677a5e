# Art: assets/art/**.svg -> PNG, one command per file so only changed art
# re-bakes. assets/art/UI/** bakes to UI/** (UI art, drawn at its pixel size
# on the 1920x1080 canvas); everything else to Art/**. A sidecar
# <name>.sprite.json is copied next to its PNG. Clips (assets/clips/**.clip.json),
# and the skeletons and keyframe animations beside them (.skel.json,
# .anim.json), are copied to Clips/**.
#
# World art (Art/**) is drawn at 128 px per world unit, but a screen shows
# far fewer: a camera of orthographic size 5 puts 72 px in a unit on a
# 720-line screen and 108 on a 1080-line one. Each world sprite is baked
# again at those densities as <name>@<scale>x.png; the renderer draws the
# level that matches the screen, so backdrops are copied 1:1 instead of
# being stretched every frame. The engine looks for exactly these scales
# (kTextureLevelScales in engine/src/render/sprite_loader.cpp).
set(ART_LEVEL_SCALES 0.84375 0.5625)
find_program(RSVG_CONVERT rsvg-convert)
if(NOT RSVG_CONVERT)
  message(FATAL_ERROR "rsvg-convert not found: install librsvg2-bin (scripts/deps.sh does)")
endif()

set(ART_SRC ${CMAKE_CURRENT_SOURCE_DIR}/art)
set(CLIP_SRC ${CMAKE_CURRENT_SOURCE_DIR}/clips)
set(BAKE_SVG ${PROJECT_SOURCE_DIR}/tools/bake/bake_svg.sh)
file(GLOB_RECURSE ART_SVGS CONFIGURE_DEPENDS ${ART_SRC}/*.svg)
file(GLOB_RECURSE ART_SIDECARS CONFIGURE_DEPENDS ${ART_SRC}/*.sprite.json)
file(GLOB_RECURSE ART_CLIPS CONFIGURE_DEPENDS ${CLIP_SRC}/*.clip.json ${CLIP_SRC}/*.skel.json ${CLIP_SRC}/*.anim.json)

# Resource folder for a path relative to assets/art.
function(nautilo_art_dest rel out_var)
  if(rel MATCHES "^UI/")
    set(${out_var} ${NAUTILO_ASSET_OUT}/${rel} PARENT_SCOPE)
  else()
    set(${out_var} ${NAUTILO_ASSET_OUT}/Art/${rel} PARENT_SCOPE)
  endif()
endfunction()

set(art_outputs)
foreach(svg ${ART_SVGS})
  file(RELATIVE_PATH rel ${ART_SRC} ${svg})
  string(REGEX REPLACE "\\.svg$" ".png" rel_png ${rel})
  nautilo_art_dest(${rel_png} png)
  set(levels)
  set(level_args)
  if(NOT rel MATCHES "^UI/")
    foreach(scale ${ART_LEVEL_SCALES})
      string(REGEX REPLACE "\\.png$" "@${scale}x.png" level ${png})
      list(APPEND levels ${level})
      list(APPEND level_args ${scale} ${level})
    endforeach()
  endif()
  add_custom_command(OUTPUT ${png} ${levels}
    COMMAND bash ${BAKE_SVG} ${RSVG_CONVERT} ${svg} ${png} ${level_args}
    DEPENDS ${svg} ${BAKE_SVG}
    COMMENT "Baking art ${rel}"
    VERBATIM)
  list(APPEND art_outputs ${png} ${levels})
endforeach()

foreach(side ${ART_SIDECARS})
  file(RELATIVE_PATH rel ${ART_SRC} ${side})
  nautilo_art_dest(${rel} dest)
  add_custom_command(OUTPUT ${dest}
    COMMAND ${CMAKE_COMMAND} -E copy ${side} ${dest}
    DEPENDS ${side}
    COMMENT "Copying ${rel}"
    VERBATIM)
  list(APPEND art_outputs ${dest})
endforeach()

foreach(clip ${ART_CLIPS})
  file(RELATIVE_PATH rel ${CLIP_SRC} ${clip})
  set(dest ${NAUTILO_ASSET_OUT}/Clips/${rel})
  add_custom_command(OUTPUT ${dest}
    COMMAND ${CMAKE_COMMAND} -E copy ${clip} ${dest}
    DEPENDS ${clip}
    COMMENT "Copying clip ${rel}"
    VERBATIM)
  list(APPEND art_outputs ${dest})
endforeach()

add_custom_target(nautilo_assets_art DEPENDS ${art_outputs})
add_dependencies(nautilo_assets nautilo_assets_art)
