# Run by the install: writes the manual page for the prefix the program is
# installed below, which may differ from the one the build was configured
# with (cmake --install --prefix), so that it names the documentation's files
# where they are. Given VERDANE_MAN_SOURCE (the page's template),
# VERDANE_MAN_PAGE (the compressed page to write), VERDANE_DOC_SUBDIR,
# PROJECT_VERSION and GZIP.
set(VERDANE_DOC_DIR "${CMAKE_INSTALL_PREFIX}/${VERDANE_DOC_SUBDIR}")
get_filename_component(dir "${VERDANE_MAN_PAGE}" DIRECTORY)
configure_file("${VERDANE_MAN_SOURCE}" "${dir}/verdane.6" @ONLY)
execute_process(COMMAND "${GZIP}" -9nc "${dir}/verdane.6" OUTPUT_FILE "${VERDANE_MAN_PAGE}"
                RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "gzip could not compress the manual page")
endif()
