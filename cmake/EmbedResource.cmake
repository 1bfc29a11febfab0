# SPDX-License-Identifier: GPL-3.0-or-later
# tintwell_embed_resources(TARGET HEADER FUNCTION NAME=FILE ...): compiles the files into TARGET,
# looked up by name through `std::optional<std::string_view> FUNCTION(std::string_view)`, which
# HEADER (an include path such as "preview/PreviewResources.h") declares. FUNCTION is named from
# namespace tw, with the layer's namespace: "preview::previewResource".
function(tintwell_embed_resources target header function)
    set(files)
    foreach(resource IN LISTS ARGN)
        string(REGEX REPLACE "^[^=]*=" "" file ${resource})
        list(APPEND files ${file})
    endforeach()
    string(REGEX REPLACE "^.*::" "" file_stem ${function})
    set(source ${CMAKE_CURRENT_BINARY_DIR}/${file_stem}Data.cpp)
    add_custom_command(
        OUTPUT ${source}
        COMMAND embed_resources ${source} ${header} ${function} ${ARGN}
        DEPENDS embed_resources ${files}
        COMMENT "Embedding the resources of ${target}"
        VERBATIM)
    target_sources(${target} PRIVATE ${source})
endfunction()
