# Sound: assets/audio/<Group>/<name>.recipe is rendered by nautilo_synth to
# Sound/<Group>/<name>.wav. A recording next to the recipe
# (<name>.wav or <name>.ogg) is copied instead of rendering the recipe.
set(AUDIO_SRC ${CMAKE_CURRENT_SOURCE_DIR}/audio)
file(GLOB_RECURSE SOUND_RECIPES CONFIGURE_DEPENDS ${AUDIO_SRC}/*.recipe)
file(GLOB_RECURSE SOUND_RECORDINGS CONFIGURE_DEPENDS ${AUDIO_SRC}/*.wav ${AUDIO_SRC}/*.ogg)

# Sounds that are also baked under a second resource path: "key=path".
set(SOUND_ALIASES "Common/button=PopupResources/Sound/DefaultButton")

set(sound_outputs)
set(recorded_keys)
foreach(rec ${SOUND_RECORDINGS})
  file(RELATIVE_PATH rel ${AUDIO_SRC} ${rec})
  string(REGEX REPLACE "\\.(wav|ogg)$" "" key ${rel})
  string(REGEX MATCH "\\.(wav|ogg)$" ext ${rel})
  set(outs ${NAUTILO_ASSET_OUT}/Sound/${rel})
  foreach(alias ${SOUND_ALIASES})
    string(REPLACE "=" ";" pair ${alias})
    list(GET pair 0 from)
    list(GET pair 1 to)
    if(from STREQUAL key)
      list(APPEND outs ${NAUTILO_ASSET_OUT}/${to}${ext})
    endif()
  endforeach()
  set(cmds)
  foreach(o ${outs})
    list(APPEND cmds COMMAND ${CMAKE_COMMAND} -E copy ${rec} ${o})
  endforeach()
  add_custom_command(OUTPUT ${outs} ${cmds} DEPENDS ${rec} COMMENT "Copying recorded sound ${rel}" VERBATIM)
  list(APPEND sound_outputs ${outs})
  list(APPEND recorded_keys ${key})
endforeach()

foreach(recipe ${SOUND_RECIPES})
  file(RELATIVE_PATH rel ${AUDIO_SRC} ${recipe})
  string(REGEX REPLACE "\\.recipe$" "" key ${rel})
  if(key IN_LIST recorded_keys)
    continue()
  endif()
  set(outs ${NAUTILO_ASSET_OUT}/Sound/${key}.wav)
  foreach(alias ${SOUND_ALIASES})
    string(REPLACE "=" ";" pair ${alias})
    list(GET pair 0 from)
    list(GET pair 1 to)
    if(from STREQUAL key)
      list(APPEND outs ${NAUTILO_ASSET_OUT}/${to}.wav)
    endif()
  endforeach()
  add_custom_command(OUTPUT ${outs}
    COMMAND nautilo_synth ${recipe} ${outs}
    DEPENDS ${recipe} nautilo_synth
    COMMENT "Synthesising ${key}"
    VERBATIM)
  list(APPEND sound_outputs ${outs})
endforeach()

add_custom_target(nautilo_assets_sound DEPENDS ${sound_outputs})
add_dependencies(nautilo_assets nautilo_assets_sound)
