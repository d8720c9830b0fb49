# Writes a file's bytes as a C++ array: cmake -DIN=FILE -DOUT=HEADER -DNAME=ARRAY -P embed.cmake
file(READ "${IN}" hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
file(WRITE "${OUT}" "#pragma once\n// Made by the build (packaging/embed.cmake), not by hand.\n"
     "#include <cstdint>\nconstexpr uint8_t ${NAME}[] = {\n    ${bytes}\n};\n")
