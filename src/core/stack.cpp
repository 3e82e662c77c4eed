/*
 * Raises the exception with which Pop refuses an empty stack.
 */
#include "core/stack.h"

namespace brindle {

void TStack::Throw_Empty() { throw EStack_Empty("Attempt to access empty stack"); }

}  // namespace brindle
