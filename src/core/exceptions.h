// The root of Brindle's own exception classes. They guard the program's
// invariants and report failed operations (an empty file, a pop from an empty
// stack, a misused token); faults in the inspected HTML are never raised but
// logged. Catching EBrindle_Error catches every one of them; the message text
// is what() of the standard base.
#pragma once

#include <stdexcept>
#include <string>

namespace brindle {

/// Base of every exception class of the program; carries its message text.
class EBrindle_Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace brindle
