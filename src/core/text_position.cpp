/*
 * Turns a position into text; the unset one gives "[Row:0,Col:-1]".
 */
#include "core/text_position.h"

namespace brindle {

std::string Position_Text(const TText_Position& position) {
    return "[Row:" + std::to_string(position.Line + 1) + ",Col:" + std::to_string(position.Column) + "]";
}

}  // namespace brindle
