# Sound: assets/audio/<Group>/<name>.recipe is rendered by nautilo_synth to
# a WAV under build/asset_stamps/sound (build state, not game data) and
# encoded to Sound/<Group>/<name>.ogg, the format the game ships. A
# recording next to the recipe (<name>.wav or <name>.ogg) replaces the
# recipe: an .ogg is copied, a .wav encoded.
set(AUDIO_SRC ${CMAKE_CURRENT_SOURCE_DIR}/audio)
set(SOUND_WAVS ${PROJECT_BINARY_DIR}/asset_stamps/sound)
set(ENCODE_OGG ${PROJECT_SOURCE_DIR}/tools/bake/encode_ogg.sh)
find_program(OGGENC oggenc)
if(NOT OGGENC)
  message(FATAL_ERROR "oggenc not found: install vorbis-tools (scripts/deps.sh does)")
endif()
file(GLOB_RECURSE SOUND_RECIPES CONFIGURE_DEPENDS ${AUDIO_SRC}/*.recipe)
file(GLOB_RECURSE SOUND_RECORDINGS CONFIGURE_DEPENDS ${AUDIO_SRC}/*.wav ${AUDIO_SRC}/*.ogg)

# Sounds that are also baked under a second resource path: "key=path".
set(SOUND_ALIASES "Common/button=PopupResources/Sound/DefaultButton")

# The shipped .ogg of `key` and of its aliases, main file first.
function(nautilo_sound_outputs key out_var)
  set(outs ${NAUTILO_ASSET_OUT}/Sound/${key}.ogg)
  foreach(alias ${SOUND_ALIASES})
    string(REPLACE "=" ";" pair ${alias})
    list(GET pair 0 from)
    list(GET pair 1 to)
    if(from STREQUAL key)
      list(APPEND outs ${NAUTILO_ASSET_OUT}/${to}.ogg)
    endif()
  endforeach()
  set(${out_var} ${outs} PARENT_SCOPE)
endfunction()

set(sound_outputs)
set(recorded_keys)
foreach(rec ${SOUND_RECORDINGS})
  file(RELATIVE_PATH rel ${AUDIO_SRC} ${rec})
  string(REGEX REPLACE "\\.(wav|ogg)$" "" key ${rel})
  string(REGEX MATCH "\\.(wav|ogg)$" ext ${rel})
  nautilo_sound_outputs(${key} outs)
  if(ext STREQUAL ".ogg")
    set(cmds)
    foreach(o ${outs})
      list(APPEND cmds COMMAND ${CMAKE_COMMAND} -E copy ${rec} ${o})
    endforeach()
    add_custom_command(OUTPUT ${outs} ${cmds} DEPENDS ${rec} COMMENT "Copying recorded sound ${rel}" VERBATIM)
  else()
    add_custom_command(OUTPUT ${outs}
      COMMAND bash ${ENCODE_OGG} ${OGGENC} ${rec} ${outs}
      DEPENDS ${rec} ${ENCODE_OGG}
      COMMENT "Encoding recorded sound ${rel}"
      VERBATIM)
  endif()
  list(APPEND sound_outputs ${outs})
  list(APPEND recorded_keys ${key})
endforeach()

foreach(recipe ${SOUND_RECIPES})
  file(RELATIVE_PATH rel ${AUDIO_SRC} ${recipe})
  string(REGEX REPLACE "\\.recipe$" "" key ${rel})
  if(key IN_LIST recorded_keys)
    continue()
  endif()
  nautilo_sound_outputs(${key} outs)
  set(wav ${SOUND_WAVS}/${key}.wav)
  add_custom_command(OUTPUT ${outs}
    COMMAND nautilo_synth ${recipe} ${wav}
    COMMAND bash ${ENCODE_OGG} ${OGGENC} ${wav} ${outs}
    DEPENDS ${recipe} nautilo_synth ${ENCODE_OGG}
    COMMENT "Synthesising ${key}"
    VERBATIM)
  list(APPEND sound_outputs ${outs})
endforeach()

add_custom_target(nautilo_assets_sound DEPENDS ${sound_outputs})
add_dependencies(nautilo_assets nautilo_assets_sound)
