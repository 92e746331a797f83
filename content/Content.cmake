# The build's content folder mirrors the resource names the game asks for
# ("Puzzles/tutorial.zip", "Images/number-1", "Strings/en.json", "Fonts/...", "Sounds/...").
set(LUMKIN_CONTENT_DIR ${CMAKE_BINARY_DIR}/content)
set(LUMKIN_FONT_FILE /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)
set(LUMKIN_BOLD_FONT_FILE /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)

file(GLOB CONTENT_PUZZLES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/Puzzles/*.zip)
file(GLOB CONTENT_IMAGES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/images/*.svg ${CMAKE_SOURCE_DIR}/content/images/*.png)
file(GLOB CONTENT_ENVIRONMENTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/images/Environments/*.svg)
file(GLOB CONTENT_STRINGS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/strings/*.json)

set(CONTENT_OUTPUTS)
macro(lumkin_copy_content src subdir)
  get_filename_component(fname ${src} NAME)
  set(dst ${LUMKIN_CONTENT_DIR}/${subdir}/${fname})
  add_custom_command(OUTPUT ${dst}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${src} ${dst}
    DEPENDS ${src} VERBATIM)
  list(APPEND CONTENT_OUTPUTS ${dst})
endmacro()

foreach(f IN LISTS CONTENT_PUZZLES)
  lumkin_copy_content(${f} Puzzles)
endforeach()
foreach(f IN LISTS CONTENT_IMAGES)
  lumkin_copy_content(${f} Images)
endforeach()
foreach(f IN LISTS CONTENT_ENVIRONMENTS)
  lumkin_copy_content(${f} Images/Environments)
endforeach()
foreach(f IN LISTS CONTENT_STRINGS)
  lumkin_copy_content(${f} Strings)
endforeach()
lumkin_copy_content(${LUMKIN_FONT_FILE} Fonts)
lumkin_copy_content(${LUMKIN_BOLD_FONT_FILE} Fonts)

# The sound effects are synthesised by our own tool; nothing is downloaded.
set(LUMKIN_SOUND_FILES line-on.wav line-off.wav level-start.wav level-complete.wav
  birds.wav water.wav crickets.wav owl.wav rain.wav wind.wav)
list(TRANSFORM LUMKIN_SOUND_FILES PREPEND ${LUMKIN_CONTENT_DIR}/Sounds/ OUTPUT_VARIABLE LUMKIN_SOUND_OUTPUTS)
add_custom_command(OUTPUT ${LUMKIN_SOUND_OUTPUTS}
  COMMAND lumkin-synth --out ${LUMKIN_CONTENT_DIR}/Sounds
  DEPENDS lumkin-synth VERBATIM)
list(APPEND CONTENT_OUTPUTS ${LUMKIN_SOUND_OUTPUTS})

# The list of everything above but the fonts (the installed game takes the system's), which the game
# checks at start-up so that an installation missing a file says so instead of showing blanks.
set(CONTENT_NAMES)
foreach(out IN LISTS CONTENT_OUTPUTS)
  file(RELATIVE_PATH name ${LUMKIN_CONTENT_DIR} ${out})
  if(NOT name MATCHES "^Fonts/")
    list(APPEND CONTENT_NAMES ${name})
  endif()
endforeach()
list(SORT CONTENT_NAMES)
list(JOIN CONTENT_NAMES "\n" CONTENT_MANIFEST)
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/content-manifest.txt CONTENT "${CONTENT_MANIFEST}\n")
add_custom_command(OUTPUT ${LUMKIN_CONTENT_DIR}/manifest.txt
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_BINARY_DIR}/content-manifest.txt ${LUMKIN_CONTENT_DIR}/manifest.txt
  DEPENDS ${CMAKE_BINARY_DIR}/content-manifest.txt VERBATIM)
list(APPEND CONTENT_OUTPUTS ${LUMKIN_CONTENT_DIR}/manifest.txt)

add_custom_target(lumkin_content ALL DEPENDS ${CONTENT_OUTPUTS})
add_dependencies(lumkin lumkin_content)
