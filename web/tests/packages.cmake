# Installs the browser tests' npm packages (the browser driver, the
# accessibility checker, Lighthouse) at the versions the lock file names,
# unless npm has already installed them since the lock file last changed
# (npm writes node_modules/.package-lock.json as it installs).
#   cmake -DNPM=npm -DROOT=... -P packages.cmake
set(installed ${ROOT}/node_modules/.package-lock.json)
if(EXISTS ${installed} AND ${installed} IS_NEWER_THAN ${ROOT}/package-lock.json)
  return()
endif()
execute_process(COMMAND ${NPM} ci --no-audit --no-fund WORKING_DIRECTORY ${ROOT}
                COMMAND_ERROR_IS_FATAL ANY)
