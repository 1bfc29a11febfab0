# Writes SOURCE and HEADER holding the bytes of INPUT as tw::resources::SYMBOL.
file(READ ${INPUT} content HEX)
string(LENGTH "${content}" hex_length)
math(EXPR byte_count "${hex_length} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${content}")
string(REGEX REPLACE "(('[^']*',){16})" "\\1\n    " bytes "${bytes}")
file(WRITE ${HEADER} "// Generated; do not edit.\n#pragma once\n#include <string_view>\n"
    "namespace tw::resources {\nextern const std::string_view ${SYMBOL};\n}\n")
file(WRITE ${SOURCE} "// Generated from ${INPUT}; do not edit.\n#include \"${SYMBOL}.h\"\n"
    "namespace tw::resources {\nnamespace {\nconstexpr char kBytes[] = {\n    ${bytes}'\\0'};\n}\n"
    "const std::string_view ${SYMBOL}(kBytes, ${byte_count});\n}\n")
