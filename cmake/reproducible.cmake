# One commit built in any two folders gives the same bytes: the objects and
# their debug information name the source and build folders by fixed short
# names, and the DLL carries no link time. (Archive dates: source_date.cmake.)
add_compile_options(-ffile-prefix-map=${CMAKE_SOURCE_DIR}=. -ffile-prefix-map=${CMAKE_BINARY_DIR}=build)
if(WIN32)
  add_link_options(-Wl,--no-insert-timestamp)
endif()
