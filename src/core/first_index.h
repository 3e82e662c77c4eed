// An index of the items of a list by a text key, keeping for each distinct key
// the first item that has it. The list holds the items; the index holds only
// their places, in an open-addressing table of four bytes a slot, a power of
// two in size and at most three quarters full. A page's links and anchor names
// are kept for as long as its site is shown, so this is much smaller than a
// hash node per item. The hash and the equality decide what counts as the
// same key (letter case, say); equal keys must hash alike.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace brindle {

template <typename THash, typename TEqual>
class TFirst_Index {
public:
    /// Files item `index`, the newest of the list, under key_of(index) unless
    /// an earlier item has an equal key. key_of(i) gives the key of item i for
    /// every i up to index.
    template <typename TKey_Of>
    void Add(std::size_t index, const TKey_Of& key_of) {
        if ((Distinct + 1) * 4 > Slots.size() * 3) Rebuild(std::max(First_Size, Slots.size() * 2), index, key_of);
        File(index, key_of);
    }

    /// The first item whose key equals `key`, or -1.
    template <typename TKey_Of>
    int Find(std::string_view key, const TKey_Of& key_of) const {
        return Slots.empty() ? -1 : Slots[Slot_Of(key, key_of)];
    }

    void Clear() {
        Slots.clear();
        Distinct = 0;
    }

private:
    /// The first table: a page has a few dozen links, so most tables never
    /// grow, and filing every key again at each doubling is spared.
    static constexpr std::size_t First_Size = 64;

    /// The slot where `key` is filed, or the empty slot where it would be.
    template <typename TKey_Of>
    std::size_t Slot_Of(std::string_view key, const TKey_Of& key_of) const {
        const std::size_t mask = Slots.size() - 1;
        for (std::size_t slot = THash{}(key) & mask;; slot = (slot + 1) & mask) {
            const std::int32_t index = Slots[slot];
            if (index < 0 || TEqual{}(key_of(static_cast<std::size_t>(index)), key)) return slot;
        }
    }

    template <typename TKey_Of>
    void File(std::size_t index, const TKey_Of& key_of) {
        const std::size_t slot = Slot_Of(key_of(index), key_of);
        if (Slots[slot] >= 0) return;
        Slots[slot] = static_cast<std::int32_t>(index);
        ++Distinct;
    }

    /// Files items 0..count-1 afresh, in order, in a table of `size` slots.
    template <typename TKey_Of>
    void Rebuild(std::size_t size, std::size_t count, const TKey_Of& key_of) {
        Slots.assign(size, -1);
        Distinct = 0;
        for (std::size_t i = 0; i < count; ++i) File(i, key_of);
    }

    std::vector<std::int32_t> Slots;
    std::size_t Distinct = 0;
};

}  // namespace brindle
