# SPDX-License-Identifier: MIT
# Sets of Chinese faces the window is tried with, as the desktops it meets have them: Noto
# alone, Noto beside AR PL UMing and WenQuanYi Zen Hei, and those two without Noto. Each set is
# a fontconfig configuration: the system's own, with every CJK face outside the set rejected.
#
# Included, it offers ws_write_font_set(); as a script it writes one set's configuration:
#   cmake -DSET=noto -DOUTPUT=fonts.conf -P tests/fonts/font_sets.cmake
cmake_policy(VERSION 3.25)

set(WS_FONT_SETS noto noto_arphic_wqy arphic_wqy)
set(WS_FONT_SET_noto "Noto Serif CJK SC" "Noto Sans CJK SC")
set(WS_FONT_SET_noto_arphic_wqy ${WS_FONT_SET_noto} "AR PL UMing CN" "WenQuanYi Zen Hei")
set(WS_FONT_SET_arphic_wqy "AR PL UMing CN" "WenQuanYi Zen Hei")
set(WS_FONT_SETS_TEMPLATE ${CMAKE_CURRENT_LIST_DIR}/fonts.conf.in)

# The font files the system's fontconfig finds for a pattern, whatever FONTCONFIG_FILE says.
function(ws_font_files pattern out_var)
    find_program(WS_FC_LIST fc-list REQUIRED)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=FONTCONFIG_FILE
                            ${WS_FC_LIST} -f "%{file}\\n" "${pattern}"
                    OUTPUT_VARIABLE listed COMMAND_ERROR_IS_FATAL ANY)
    string(REPLACE "\n" ";" files "${listed}")
    list(REMOVE_ITEM files "")
    list(REMOVE_DUPLICATES files)
    set(${out_var} ${files} PARENT_SCOPE)
endfunction()

# Writes the configuration of `set` to `file`; `missing_var` receives the set's families that
# are not installed, so that a caller can say so instead of trying a smaller set.
function(ws_write_font_set set file missing_var)
    set(kept)
    set(missing)
    foreach(family IN LISTS WS_FONT_SET_${set})
        ws_font_files("${family}" files)
        if(files)
            list(APPEND kept ${files})
        else()
            list(APPEND missing "${family}")
        endif()
    endforeach()
    set(cjk)
    foreach(lang IN ITEMS zh ja ko)
        ws_font_files(":lang=${lang}" files)
        list(APPEND cjk ${files})
    endforeach()
    list(REMOVE_DUPLICATES cjk)
    if(kept)
        list(REMOVE_ITEM cjk ${kept})
    endif()
    set(WS_FONT_SET_FAMILIES "${WS_FONT_SET_${set}}")
    list(JOIN WS_FONT_SET_FAMILIES ", " WS_FONT_SET_FAMILIES)
    set(WS_FONT_SET_REJECTED "")
    foreach(rejected IN LISTS cjk)
        string(APPEND WS_FONT_SET_REJECTED "      <glob>${rejected}</glob>\n")
    endforeach()
    configure_file(${WS_FONT_SETS_TEMPLATE} ${file} @ONLY)
    set(${missing_var} ${missing} PARENT_SCOPE)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
    if(NOT DEFINED WS_FONT_SET_${SET})
        message(FATAL_ERROR "unknown font set '${SET}'; the sets are: ${WS_FONT_SETS}")
    endif()
    ws_write_font_set(${SET} ${OUTPUT} missing)
    if(missing)
        list(JOIN missing ", " missing)
        message(FATAL_ERROR "font set ${SET}: not installed: ${missing}")
    endif()
endif()
