# Removes what the install wrote, as install_manifest.txt in the build folder
# lists it, then the folders the install created (install_directories.txt),
# deepest first, each only if it is empty by then. Both lists name paths
# without DESTDIR; the same DESTDIR as the install's removes a staged
# install.
#   cmake -DBUILD_DIR=... -P uninstall.cmake
cmake_minimum_required(VERSION 3.25)
set(manifest "${BUILD_DIR}/install_manifest.txt")
if(NOT EXISTS "${manifest}")
  message(FATAL_ERROR "Nothing to uninstall: ${manifest} does not exist (install first).")
endif()
file(STRINGS "${manifest}" files)
set(destdir "$ENV{DESTDIR}")
foreach(file IN LISTS files)
  set(file "${destdir}${file}")
  if(EXISTS "${file}" OR IS_SYMLINK "${file}")
    message(STATUS "Removing ${file}")
    file(REMOVE "${file}")
  endif()
endforeach()
set(created_list "${BUILD_DIR}/install_directories.txt")
if(EXISTS "${created_list}")
  file(STRINGS "${created_list}" dirs)
  # Deepest first: a longer path can only be below a shorter one.
  list(SORT dirs ORDER DESCENDING)
  foreach(dir IN LISTS dirs)
    set(dir "${destdir}${dir}")
    if(IS_DIRECTORY "${dir}")
      file(GLOB left LIST_DIRECTORIES true "${dir}/*" "${dir}/.*")
      if(left STREQUAL "")
        message(STATUS "Removing the empty folder ${dir}")
        file(REMOVE_RECURSE "${dir}")
      endif()
    endif()
  endforeach()
  file(REMOVE "${created_list}")
endif()
file(REMOVE "${manifest}")
