/*
 * Copies two texts end to end into one block, where only their stored sizes tell them apart.
 */
#include "core/text_pair.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace brindle {

TText_Pair::TText_Pair(std::string_view first, std::string_view second) {
    constexpr std::size_t Largest = std::numeric_limits<std::uint32_t>::max();
    if (first.size() > Largest || second.size() > Largest) throw std::length_error("text too long to keep");
    if (first.empty() && second.empty()) return;
    // The block can start uninitialised because the two copies below fill every byte.
    Texts = std::make_unique_for_overwrite<char[]>(first.size() + second.size());
    std::copy(first.begin(), first.end(), Texts.get());
    std::copy(second.begin(), second.end(), Texts.get() + first.size());
    // The size check above keeps these casts from cutting a length short.
    First_Size = static_cast<std::uint32_t>(first.size());
    Second_Size = static_cast<std::uint32_t>(second.size());
}

}  // namespace brindle
