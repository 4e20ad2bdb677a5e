# Narration: each line of assets/voice/lines.tsv (key, Korean, English) is
# spoken by espeak-ng into a WAV under build/asset_stamps/voice_wav and
# encoded (tools/bake/encode_ogg.sh, oggenc from audio.cmake) to
# Voice/<key>_ko.ogg and Voice/<key>_en.ogg. The
# lines are split into per-key stamp files at configure time (only changed
# stamps are touched), so an edit re-speaks only the lines it changed. A
# recording assets/voice/recorded/<key>_<lang>.ogg is copied instead (a .wav
# recording is encoded).
set(VOICE_LINES ${CMAKE_CURRENT_SOURCE_DIR}/voice/lines.tsv)
set(VOICE_RECORDED ${CMAKE_CURRENT_SOURCE_DIR}/voice/recorded)
set(SPEAK_SH ${PROJECT_SOURCE_DIR}/tools/voice/speak.sh)
# Outside the baked folder: stamps are build state, not game data.
set(VOICE_STAMPS ${PROJECT_BINARY_DIR}/asset_stamps/voice)
set(VOICE_WAVS ${PROJECT_BINARY_DIR}/asset_stamps/voice_wav)

foreach(tool espeak-ng sox)
  find_program(VOICE_TOOL_${tool} ${tool})
  if(NOT VOICE_TOOL_${tool})
    message(FATAL_ERROR "${tool} not found: install it (scripts/deps.sh does)")
  endif()
endforeach()

set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${VOICE_LINES} ${SPEAK_SH})
execute_process(COMMAND bash ${SPEAK_SH} stamps ${VOICE_LINES} ${VOICE_STAMPS}
  OUTPUT_VARIABLE voice_keys ERROR_VARIABLE voice_err RESULT_VARIABLE voice_rc)
if(NOT voice_rc EQUAL 0)
  message(FATAL_ERROR "narration lines: ${voice_err}")
endif()
string(REGEX REPLACE "\n$" "" voice_keys "${voice_keys}")
string(REPLACE "\n" ";" voice_keys "${voice_keys}")

file(GLOB VOICE_RECORDINGS CONFIGURE_DEPENDS ${VOICE_RECORDED}/*.wav ${VOICE_RECORDED}/*.ogg)
set(voice_outputs)
foreach(key ${voice_keys})
  foreach(lang ko en)
    set(rec "")
    foreach(ext ogg wav)
      if(NOT rec AND EXISTS ${VOICE_RECORDED}/${key}_${lang}.${ext})
        set(rec ${VOICE_RECORDED}/${key}_${lang}.${ext})
        set(rec_ext ${ext})
      endif()
    endforeach()
    set(out ${NAUTILO_ASSET_OUT}/Voice/${key}_${lang}.ogg)
    if(rec AND rec_ext STREQUAL "ogg")
      add_custom_command(OUTPUT ${out}
        COMMAND ${CMAKE_COMMAND} -E copy ${rec} ${out}
        DEPENDS ${rec}
        COMMENT "Copying recorded narration ${key}_${lang}"
        VERBATIM)
    elseif(rec)
      add_custom_command(OUTPUT ${out}
        COMMAND bash ${ENCODE_OGG} ${OGGENC} ${rec} ${out}
        DEPENDS ${rec} ${ENCODE_OGG}
        COMMENT "Encoding recorded narration ${key}_${lang}"
        VERBATIM)
    else()
      set(wav ${VOICE_WAVS}/${key}_${lang}.wav)
      add_custom_command(OUTPUT ${out}
        COMMAND bash ${SPEAK_SH} speak ${lang} ${VOICE_STAMPS}/${key}.${lang}.txt ${wav}
        COMMAND bash ${ENCODE_OGG} ${OGGENC} ${wav} ${out}
        DEPENDS ${VOICE_STAMPS}/${key}.${lang}.txt ${SPEAK_SH} ${ENCODE_OGG}
        COMMENT "Speaking ${key}_${lang}"
        VERBATIM)
    endif()
    list(APPEND voice_outputs ${out})
  endforeach()
endforeach()

add_custom_target(nautilo_assets_voice DEPENDS ${voice_outputs})
add_dependencies(nautilo_assets nautilo_assets_voice)
