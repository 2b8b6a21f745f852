# Writes the bytes of INPUT as a comma-separated list of hex literals to
# OUTPUT, for inclusion in an array initialiser.
#   cmake -DINPUT=file -DOUTPUT=file.inc -P embed_bytes.cmake
file(READ "${INPUT}" hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "((0x..,){32})" "\\1\n" bytes "${bytes}")
get_filename_component(name "${INPUT}" NAME)
file(WRITE "${OUTPUT}" "/* Generated from ${name} by embed_bytes.cmake: do not edit. */\n${bytes}\n")
