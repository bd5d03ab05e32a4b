# Writes the service worker of a built site: the site's files (those in
# FILES, below SITE_DIR) and a cache name made from their content, so that
# any change to any of them is a new cache.
#   cmake -DSITE_DIR=... -DTEMPLATE=... "-DFILES=a;b;c" -P service_worker.cmake
set(content "")
set(names "")
foreach(file IN LISTS FILES)
  file(SHA256 "${SITE_DIR}/${file}" hash)
  string(APPEND content "${file} ${hash}\n")
  list(APPEND names "'${file}'")
endforeach()
string(SHA256 SITE_HASH "${content}")
string(SUBSTRING "${SITE_HASH}" 0 16 SITE_HASH)
list(JOIN names ", " SITE_FILES)
configure_file("${TEMPLATE}" "${SITE_DIR}/service-worker.js" @ONLY)
