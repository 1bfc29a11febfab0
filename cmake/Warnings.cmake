# SPDX-License-Identifier: GPL-3.0-or-later
# Warnings for the project's own targets; TINTWELL_WERROR turns them into errors (the test script
# sets it, so a new warning fails the build there rather than scrolling past).
option(TINTWELL_WERROR "Treat warnings in the project's own targets as errors" OFF)

function(tintwell_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
    if(TINTWELL_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
endfunction()
