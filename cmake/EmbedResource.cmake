# tintwell_embed_resource(TARGET SYMBOL FILE): compiles FILE into TARGET as
#   namespace tw::resources { extern const std::string_view SYMBOL; }
# The bytes are copied as they are (any encoding); the header is resources/SYMBOL.h in the
# build tree.
function(tintwell_embed_resource target symbol file)
    set(out_dir ${CMAKE_CURRENT_BINARY_DIR}/resources)
    set(header ${out_dir}/${symbol}.h)
    set(source ${out_dir}/${symbol}.cpp)
    add_custom_command(
        OUTPUT ${source} ${header}
        COMMAND ${CMAKE_COMMAND} -DSYMBOL=${symbol} -DINPUT=${file} -DSOURCE=${source}
                -DHEADER=${header} -P ${PROJECT_SOURCE_DIR}/cmake/EmbedResourceScript.cmake
        DEPENDS ${file} ${PROJECT_SOURCE_DIR}/cmake/EmbedResourceScript.cmake
        COMMENT "Embedding ${symbol}"
        VERBATIM)
    target_sources(${target} PRIVATE ${source})
    target_include_directories(${target} PUBLIC ${CMAKE_CURRENT_BINARY_DIR})
endfunction()
