# SPDX-License-Identifier: MIT
# Writes FOLDER/sw.js from TEMPLATE: the worker that keeps FILES (paths within FOLDER) in a
# cache named for their digest, index.html fetched by the folder's own address, as a page
# installed starts. The build then minifies it (minify_js.cmake): every browser fetches it.
#
#   cmake -DTEMPLATE=sw.js.in -DFOLDER=... -DFILES=a;b;... -P service_worker.cmake
set(digests "")
set(cached "")
foreach(file IN LISTS FILES)
    file(SHA256 ${FOLDER}/${file} digest)
    string(APPEND digests "${file} ${digest}\n")
    if(file STREQUAL "index.html")
        set(file ./)
    endif()
    list(APPEND cached "'${file}'")
endforeach()
list(JOIN cached ", " WS_CACHED_FILES)
string(SHA256 WS_CACHE_VERSION "${digests}")
string(SUBSTRING ${WS_CACHE_VERSION} 0 16 WS_CACHE_VERSION)
file(READ ${TEMPLATE} worker)
string(CONFIGURE "${worker}" worker @ONLY)
file(WRITE ${FOLDER}/sw.js "${worker}")
