# SPDX-License-Identifier: MIT
# The release's time, which the files that record a time carry (the metainfo, the changelog,
# the manual page, the ZIP's entries): SOURCE_DATE_EPOCH where that is set (a copy without
# git's history needs it), else the time of the commit built, else now. Sets WS_RELEASE_EPOCH
# (seconds since 1970), WS_RELEASE_DATE (2024-05-31) and WS_RELEASE_TIME (as a Debian changelog
# writes it: Fri, 31 May 2024 12:00:00 +0000), all in UTC.
set(WS_RELEASE_EPOCH "$ENV{SOURCE_DATE_EPOCH}")
if(NOT WS_RELEASE_EPOCH)
    execute_process(COMMAND git log -1 --format=%ct WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                    OUTPUT_VARIABLE WS_RELEASE_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE
                    RESULT_VARIABLE git_failed ERROR_QUIET)
    if(git_failed)
        string(TIMESTAMP WS_RELEASE_EPOCH "%s" UTC)
    endif()
endif()
# string(TIMESTAMP) writes the time SOURCE_DATE_EPOCH names; it is set back (or unset) after.
set(epoch_before "$ENV{SOURCE_DATE_EPOCH}")
set(ENV{SOURCE_DATE_EPOCH} ${WS_RELEASE_EPOCH})
string(TIMESTAMP WS_RELEASE_DATE "%Y-%m-%d" UTC)
string(TIMESTAMP WS_RELEASE_TIME "%a, %d %b %Y %H:%M:%S +0000" UTC)
set(ENV{SOURCE_DATE_EPOCH} "${epoch_before}")
