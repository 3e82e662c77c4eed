// A map from texts to small values, made for the tables an exploration looks
// paths up in thousands of times a second: the facts of every file it meets,
// the pages it has walked. On a large site those tables outgrow the
// processor's caches, and each lookup in a node-based map touches four places
// in memory (bucket, the node before, the node, the key's text). Here the
// slots are one array of short hash tags, and each text lies right after its
// value in one block, so a lookup touches a slot and a record.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <new>
#include <stdexcept>
#include <string_view>
#include <type_traits>
#include <vector>

namespace brindle {

template <class TValue>
class TText_Map {
    static_assert(std::is_trivially_copyable_v<TValue> && std::is_default_constructible_v<TValue>,
                  "values are kept in a block of bytes and moved with it");

public:
    /// The value of `key`, or null. Valid until the map next changes.
    const TValue* Find(std::string_view key) const {
        if (Count_Of_Keys == 0) return nullptr;
        const std::size_t slot = Slot_Of(key, Hash_Of(key));
        return slot == No_Slot ? nullptr : Value_At(Slots[slot].Record);
    }
    TValue* Find(std::string_view key) {
        return const_cast<TValue*>(static_cast<const TText_Map&>(*this).Find(key));
    }
    bool Contains(std::string_view key) const { return Find(key) != nullptr; }

    /// Gives `key` the value `value`, adding the key when it is new.
    void Set(std::string_view key, const TValue& value) {
        const std::uint64_t hash = Hash_Of(key);
        if (Count_Of_Keys > 0) {
            if (const std::size_t slot = Slot_Of(key, hash); slot != No_Slot) {
                *Value_At(Slots[slot].Record) = value;
                return;
            }
        }
        if ((Count_Of_Keys + Deleted_Slots + 1) * 4 > Slots.size() * 3) Grow();
        const std::uint32_t record = Add_Record(hash, key, value);
        Place(hash, record);
        ++Count_Of_Keys;
    }

    /// Removes `key`; false when it was not there. Its record's room is
    /// given back only by Clear.
    bool Erase(std::string_view key) {
        if (Count_Of_Keys == 0) return false;
        const std::size_t slot = Slot_Of(key, Hash_Of(key));
        if (slot == No_Slot) return false;
        Slots[slot].Record = Deleted;
        --Count_Of_Keys;
        ++Deleted_Slots;
        return true;
    }

    std::size_t Count() const { return Count_Of_Keys; }

    /// Removes every key and gives back all room.
    void Clear() {
        Slots = std::vector<TSlot>();
        Records = std::vector<std::byte>();
        Mask = 0;
        Count_Of_Keys = 0;
        Deleted_Slots = 0;
    }

private:
    struct TSlot {
        std::uint32_t Tag = 0;     ///< the high half of the key's hash
        std::uint32_t Record = 0;  ///< where the key's record begins; Empty or Deleted
    };
    /// A record: its header, then the key's characters.
    struct THeader {
        TValue Value;
        std::uint64_t Hash;
        std::uint32_t Length;
    };
    static constexpr std::uint32_t Empty = 0;  // no record begins at 0: the block starts with padding
    static constexpr std::uint32_t Deleted = ~std::uint32_t{0};
    static constexpr std::size_t Record_Alignment = alignof(THeader);

    static std::uint64_t Hash_Of(std::string_view key) { return std::hash<std::string_view>{}(key); }
    static std::uint32_t Tag_Of(std::uint64_t hash) { return static_cast<std::uint32_t>(hash >> 32); }

    static constexpr std::size_t No_Slot = ~std::size_t{0};

    /// The slot of `key`, whose hash is `hash`, or No_Slot; the map has keys.
    std::size_t Slot_Of(std::string_view key, std::uint64_t hash) const {
        for (std::size_t i = hash & Mask;; i = (i + 1) & Mask) {
            const TSlot slot = Slots[i];
            if (slot.Record == Empty) return No_Slot;
            if (slot.Tag == Tag_Of(hash) && slot.Record != Deleted && Key_Of(slot.Record) == key) return i;
        }
    }

    const THeader* Header_At(std::uint32_t record) const {
        return std::launder(reinterpret_cast<const THeader*>(Records.data() + record));
    }
    std::string_view Key_Of(std::uint32_t record) const {
        const THeader* header = Header_At(record);
        return {reinterpret_cast<const char*>(header + 1), header->Length};
    }
    const TValue* Value_At(std::uint32_t record) const { return &Header_At(record)->Value; }
    TValue* Value_At(std::uint32_t record) {
        return &std::launder(reinterpret_cast<THeader*>(Records.data() + record))->Value;
    }

    std::uint32_t Add_Record(std::uint64_t hash, std::string_view key, const TValue& value) {
        std::size_t start = Records.empty() ? Record_Alignment : Records.size();
        start = (start + Record_Alignment - 1) & ~(Record_Alignment - 1);
        const std::size_t end = start + sizeof(THeader) + key.size();
        if (end >= Deleted || key.size() > ~std::uint32_t{0}) throw std::length_error("text map too large");
        if (end > Records.capacity()) Records.reserve(std::max(end, Records.capacity() * 2));
        Records.resize(end);
        THeader* header =
            ::new (Records.data() + start) THeader{value, hash, static_cast<std::uint32_t>(key.size())};
        if (!key.empty()) std::memcpy(header + 1, key.data(), key.size());
        return static_cast<std::uint32_t>(start);
    }

    void Place(std::uint64_t hash, std::uint32_t record) {
        std::size_t i = hash & Mask;
        while (Slots[i].Record != Empty && Slots[i].Record != Deleted) i = (i + 1) & Mask;
        if (Slots[i].Record == Deleted) --Deleted_Slots;
        Slots[i] = {Tag_Of(hash), record};
    }

    /// Makes room for one more key: twice the slots once half are taken,
    /// else as many again without the deleted ones.
    void Grow() {
        std::size_t size = Slots.empty() ? 64 : Slots.size();
        while ((Count_Of_Keys + 1) * 2 > size) size *= 2;
        std::vector<TSlot> old(size);
        old.swap(Slots);
        Mask = size - 1;
        Deleted_Slots = 0;
        for (const TSlot& slot : old)
            if (slot.Record != Empty && slot.Record != Deleted)
                Place(Header_At(slot.Record)->Hash, slot.Record);
    }

    std::vector<TSlot> Slots;
    std::vector<std::byte> Records;
    std::size_t Mask = 0;
    std::size_t Count_Of_Keys = 0;
    std::size_t Deleted_Slots = 0;
};

}  // namespace brindle
