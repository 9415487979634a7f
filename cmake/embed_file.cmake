# Writes OUT: the bytes of IN as a char array and a std::string_view NAME
# over them in namespace NAMESPACE. Run by vornask_embed at build time.
file(READ ${IN} hex HEX)
string(LENGTH "${hex}" digits)
math(EXPR size "${digits} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," body "${hex}")
string(REGEX REPLACE "(('\\\\x[0-9a-f][0-9a-f]',){24})" "\\1\n" body "${body}")
file(WRITE ${OUT}.tmp
"// Generated from ${IN}; do not edit.
#include <string_view>

namespace ${NAMESPACE} {
namespace {
constexpr char bytes[${size} + 1] = {
${body}'\\0'};
}  // namespace
extern const std::string_view ${NAME};
const std::string_view ${NAME}(bytes, ${size});
}  // namespace ${NAMESPACE}
")
file(COPY_FILE ${OUT}.tmp ${OUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUT}.tmp)
