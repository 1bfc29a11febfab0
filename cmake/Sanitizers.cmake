# SPDX-License-Identifier: GPL-3.0-or-later
# AddressSanitizer and UndefinedBehaviorSanitizer, or ThreadSanitizer, for the pure C++ layers
# and their tests.
function(tintwell_sanitize target)
    if(TINTWELL_SANITIZE)
        target_compile_options(${target} PRIVATE -fsanitize=address,undefined
                                                 -fno-sanitize-recover=undefined
                                                 -fno-omit-frame-pointer)
        target_link_options(${target} PRIVATE -fsanitize=address,undefined)
    elseif(TINTWELL_SANITIZE_THREAD)
        target_compile_options(${target} PRIVATE -fsanitize=thread -fno-omit-frame-pointer)
        target_link_options(${target} PRIVATE -fsanitize=thread)
    endif()
endfunction()

# A pure C++ library target: warnings, sanitizers when asked.
function(tintwell_pure_library target)
    tintwell_warnings(${target})
    tintwell_sanitize(${target})
endfunction()
