# Run by the install before it writes anything: notes which of the folders
# it installs into (VERDANE_INSTALL_DIRS, below the prefix, and the folders
# above them up to an existing one) do not exist yet, adding them to the
# list in VERDANE_CREATED_LIST, as the install manifest names files: without
# DESTDIR. The uninstall target removes those again once empty.
set(destdir "$ENV{DESTDIR}")
# cpack stages the package's files below the build folder; that is no
# install to undo.
get_filename_component(build_dir "${VERDANE_CREATED_LIST}" DIRECTORY)
if("${destdir}${CMAKE_INSTALL_PREFIX}" MATCHES "^${build_dir}/_CPack_Packages/")
  return()
endif()
set(created "")
if(EXISTS "${VERDANE_CREATED_LIST}")
  file(STRINGS "${VERDANE_CREATED_LIST}" created)
endif()
foreach(dir IN LISTS VERDANE_INSTALL_DIRS)
  set(path "${CMAKE_INSTALL_PREFIX}/${dir}")
  while(NOT IS_DIRECTORY "${destdir}${path}" AND NOT path STREQUAL "/")
    list(APPEND created "${path}")
    get_filename_component(path "${path}" DIRECTORY)
  endwhile()
endforeach()
list(REMOVE_DUPLICATES created)
list(JOIN created "\n" text)
file(WRITE "${VERDANE_CREATED_LIST}" "${text}\n")
