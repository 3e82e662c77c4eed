// A last-in, first-out stack of 32-bit integers. The closing of optional end
// tags keeps one of nested content limits. (The tokenizer's start tags that
// wait for their end tag need none: they are threaded through the tokens.)
// There is deliberately no way to read the top without removing it.
#pragma once

#include <cstdint>
#include <vector>

#include "core/exceptions.h"

namespace brindle {

/// Raised when a value is taken from an empty stack.
class EStack_Empty : public EBrindle_Error {
public:
    using EBrindle_Error::EBrindle_Error;
};

/// A stack of 32-bit signed integers; the last value pushed is the top.
class TStack {
public:
    /// Puts value on top.
    void Push(std::int32_t value) { Items.push_back(value); }

    /// Removes the top value and returns it. Throws EStack_Empty "Attempt to
    /// access empty stack", leaving the stack as it was, when it is empty.
    std::int32_t Pop() {
        if (Items.empty()) Throw_Empty();
        const std::int32_t value = Items.back();
        Items.pop_back();
        return value;
    }

    bool Is_Empty() const { return Items.empty(); }

private:
    [[noreturn]] static void Throw_Empty();

    std::vector<std::int32_t> Items;
};

}  // namespace brindle
