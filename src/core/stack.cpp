#include "core/stack.h"

namespace brindle {

std::int32_t TStack::Pop() {
    if (Items.empty()) throw EStack_Empty("Attempt to access empty stack");
    const std::int32_t value = Items.back();
    Items.pop_back();
    return value;
}

}  // namespace brindle
