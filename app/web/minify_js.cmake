# SPDX-License-Identifier: MIT
# Minifies, in place, the JavaScript of the page: FILE is a .js (emscripten's, the service
# worker), or the single file's .html with its one script inline as emscripten wrote it.
# Emscripten only takes out whitespace; terser also shortens every name but Module, which the
# page's own script sets before the program starts, and drops what no path reaches. A licence
# line stays.
#
#   cmake -DTERSER=/usr/bin/terser -DFILE=index.js -P minify_js.cmake
set(script ${FILE})
set(minified ${FILE}.min.js)
if(FILE MATCHES "\\.html$")
    # As emscripten inlines it: "<script>\n", the script, "\n</script>".
    file(READ ${FILE} page)
    string(FIND "${page}" "<script>\n" start)
    string(FIND "${page}" "\n</script>" end REVERSE)
    if(start EQUAL -1 OR end LESS start)
        message(FATAL_ERROR "${FILE}: no inline script")
    endif()
    math(EXPR from "${start} + 9")
    math(EXPR length "${end} - ${from}")
    string(SUBSTRING "${page}" 0 ${from} before)
    string(SUBSTRING "${page}" ${from} ${length} code)
    string(SUBSTRING "${page}" ${end} -1 after)
    set(script ${FILE}.js)
    file(WRITE ${script} "${code}")
endif()
execute_process(
    COMMAND ${TERSER} ${script} --compress --mangle "reserved=['Module']" --toplevel
            --comments "/SPDX-License-Identifier/" --output ${minified}
    RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "terser failed on ${FILE}")
endif()
if(FILE MATCHES "\\.html$")
    file(READ ${minified} code)
    file(WRITE ${FILE} "${before}${code}${after}")
    file(REMOVE ${script} ${minified})
else()
    file(RENAME ${minified} ${FILE})
endif()
