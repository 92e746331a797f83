# The game for a web page: the same sources compiled to WebAssembly, linked with the static libraries
# that scripts/build-web-deps makes from Debian's source packages (never emscripten's ports, which
# download), and the content of a native build packed beside it. Only the game: no tools or tests.
set(LUMKIN_WEB_DEPS "" CACHE PATH "The prefix scripts/build-web-deps printed")
set(LUMKIN_WEB_CONTENT "${CMAKE_SOURCE_DIR}/build/ci/content" CACHE PATH "The content folder of a native build")
if(NOT EXISTS "${LUMKIN_WEB_DEPS}/lib/libSDL2.a" OR NOT EXISTS "${LUMKIN_WEB_DEPS}/share/web-deps/library-funcs.json")
  message(FATAL_ERROR "LUMKIN_WEB_DEPS must name the prefix of scripts/build-web-deps (./play-web sets it)")
endif()

# Header-only libraries come from the system's packages; only their own folders are shown to emcc, so
# that no host C header gets in.
set(HOST_HEADERS ${CMAKE_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${HOST_HEADERS})
foreach(dir nlohmann CLI)
  if(NOT EXISTS ${HOST_HEADERS}/${dir})
    file(CREATE_LINK /usr/include/${dir} ${HOST_HEADERS}/${dir} SYMBOLIC)
  endif()
endforeach()

lumkin_glob(WEB_SOURCES solver solver/exact platform platform/sdl board assist shell jar sound sound/synth scenery
            options menus content app)
list(APPEND WEB_SOURCES ${MAKER_SOURCES})
add_executable(lumkin ${WEB_SOURCES})
set_target_properties(lumkin PROPERTIES SUFFIX ".js")
target_include_directories(lumkin PRIVATE ${CMAKE_SOURCE_DIR})
target_include_directories(lumkin SYSTEM PRIVATE ${LUMKIN_WEB_DEPS}/include ${LUMKIN_WEB_DEPS}/include/SDL2
                           ${HOST_HEADERS})
target_compile_options(lumkin PRIVATE -fexceptions)
set_property(SOURCE ${CMAKE_SOURCE_DIR}/platform/Version.cpp APPEND PROPERTY COMPILE_DEFINITIONS
  LUMKIN_VERSION="${PROJECT_VERSION}")

# By full path: a -l name would be turned into the port of the same name.
set(WEB_LIBRARIES SDL2_ttf freetype SDL2_image SDL2_mixer SDL2 zip z fmt)
list(TRANSFORM WEB_LIBRARIES REPLACE "(.+)" "${LUMKIN_WEB_DEPS}/lib/lib\\1.a")
target_link_libraries(lumkin PRIVATE ${WEB_LIBRARIES})

# The ambient loops are left out: the page makes them with our synthesiser at start-up.
set(WEB_EXCLUDES)
foreach(loop birds water crickets owl rain wind)
  # One group per file: CMake would merge repeated options otherwise.
  list(APPEND WEB_EXCLUDES "SHELL:--exclude-file '*${loop}.wav'")
endforeach()
target_link_options(lumkin PRIVATE
  -fexceptions
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=67108864
  -sFORCE_FILESYSTEM=1
  -lidbfs.js
  "-sEXPORTED_RUNTIME_METHODS=['FS','addRunDependency','removeRunDependency','ccall']"
  "-sEXPORTED_FUNCTIONS=['_main','_lumkin_dump','_lumkin_locate','_lumkin_leave','_lumkin_return','_lumkin_merge_progress','_lumkin_storage_failed']"
  # SDL's audio for the browser calls library helpers nothing else pulls in; the libraries' prefix
  # lists them in a file, since their "$" names pass through no shell or build file unchanged.
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${LUMKIN_WEB_DEPS}/share/web-deps/library-funcs.json"
  ${LUMKIN_WEB_LINK_OPTIONS}
  ${WEB_EXCLUDES}
  "SHELL:--preload-file '${LUMKIN_WEB_CONTENT}@/content'")
set_property(TARGET lumkin APPEND PROPERTY LINK_DEPENDS ${LUMKIN_WEB_CONTENT}/manifest.txt)

# The page of our own beside the program, its icons from the native build, the offline worker and
# every file pre-compressed.
set(LUMKIN_WEB_ICONS "${CMAKE_SOURCE_DIR}/build/ci/packaging/web-icons" CACHE PATH
    "The web icons of a native build (its target lumkin_web_icons)")
add_custom_command(TARGET lumkin POST_BUILD
  COMMAND ${CMAKE_COMMAND} -DSRC=${CMAKE_SOURCE_DIR} -DOUT=${CMAKE_BINARY_DIR} -DICONS=${LUMKIN_WEB_ICONS}
          -P ${CMAKE_SOURCE_DIR}/platform/web/FinishPage.cmake
  VERBATIM)
