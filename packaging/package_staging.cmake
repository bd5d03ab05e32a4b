# Run by cpack once the package's files are staged, before it makes the
# package: the manual page that names the package's own paths, and the
# lintian overrides, which only a package has. Without dpkg-shlibdeps (from
# Debian's dpkg-dev) cpack would make a package that depends on nothing, so
# it stops instead.
find_program(dpkg_shlibdeps dpkg-shlibdeps)
if(NOT dpkg_shlibdeps)
  message(FATAL_ERROR "Making the Debian package needs dpkg-shlibdeps to work out its "
                      "dependencies: install dpkg-dev (and file).")
endif()
set(staged "${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
file(COPY_FILE "${CPACK_VERDANE_MAN_PAGE}" "${staged}/${CPACK_VERDANE_MAN_DIR}/verdane.6.gz")
file(MAKE_DIRECTORY "${staged}/share/lintian/overrides")
file(COPY_FILE "${CPACK_VERDANE_LINTIAN_OVERRIDES}" "${staged}/share/lintian/overrides/verdane")
file(CHMOD "${staged}/share/lintian/overrides/verdane" PERMISSIONS OWNER_READ OWNER_WRITE
     GROUP_READ WORLD_READ)
