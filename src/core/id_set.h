// Fixed-size sets of small ids (element ids, attribute ids), usable in constant
// expressions so that the vocabulary tables can be built at compile time.
// std::bitset cannot be modified in a constant expression before C++23.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <initializer_list>

namespace brindle {

/// A set of ids 0..Bits-1, held in 64-bit words. Ids outside the range are
/// never members: including one does nothing, testing one answers false.
template <std::size_t Bits>
class TId_Set {
public:
    static constexpr std::size_t Capacity = Bits;

    constexpr TId_Set() = default;
    constexpr TId_Set(std::initializer_list<unsigned> ids) {
        for (unsigned id : ids) Include(id);
    }

    constexpr void Include(unsigned id) {
        if (id < Bits) Words[id / 64] |= std::uint64_t{1} << (id % 64);
    }
    constexpr void Exclude(unsigned id) {
        if (id < Bits) Words[id / 64] &= ~(std::uint64_t{1} << (id % 64));
    }
    constexpr bool Contains(unsigned id) const {
        return id < Bits && ((Words[id / 64] >> (id % 64)) & 1u) != 0;
    }
    constexpr bool Is_Empty() const {
        for (std::uint64_t word : Words)
            if (word != 0) return false;
        return true;
    }
    constexpr std::size_t Count() const {
        std::size_t count = 0;
        for (std::uint64_t word : Words)
            for (; word != 0; word &= word - 1) ++count;
        return count;
    }

    /// True when predicate(id) holds for some member id; the members are
    /// tried in increasing order, and no further once one answers true.
    template <class TPredicate>
    constexpr bool Any_Member(TPredicate predicate) const {
        for (std::size_t i = 0; i < Word_Count; ++i)
            for (std::uint64_t word = Words[i]; word != 0; word &= word - 1)
                if (predicate(static_cast<unsigned>(i * 64 + static_cast<std::size_t>(std::countr_zero(word)))))
                    return true;
        return false;
    }

    constexpr TId_Set& operator|=(const TId_Set& other) {
        for (std::size_t i = 0; i < Word_Count; ++i) Words[i] |= other.Words[i];
        return *this;
    }
    constexpr TId_Set& operator&=(const TId_Set& other) {
        for (std::size_t i = 0; i < Word_Count; ++i) Words[i] &= other.Words[i];
        return *this;
    }
    friend constexpr TId_Set operator|(TId_Set a, const TId_Set& b) { return a |= b; }
    friend constexpr TId_Set operator&(TId_Set a, const TId_Set& b) { return a &= b; }
    friend constexpr bool operator==(const TId_Set&, const TId_Set&) = default;

private:
    static constexpr std::size_t Word_Count = (Bits + 63) / 64;
    std::uint64_t Words[Word_Count] = {};
};

/// True when predicate holds for every index 0..count-1; for the table
/// invariants checked at compile time.
template <class TPredicate>
constexpr bool All_Indices(std::size_t count, TPredicate predicate) {
    for (std::size_t index = 0; index < count; ++index)
        if (!predicate(index)) return false;
    return true;
}

}  // namespace brindle
