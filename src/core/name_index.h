// A constant index over the names of a vocabulary table (elements,
// attributes), for looking a name as written up without regard to ASCII
// letter case. Built at compile time from the table's own rows; the table
// stays the one source of truth. Names are grouped by length and first letter,
// so a lookup compares the name with the one or two table names of its group
// instead of searching the whole table: the inspection looks up every tag and
// attribute of every page.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace brindle {

/// One name of a table, in upper case, and its id.
struct TName_Entry {
    std::string_view Name;
    std::uint8_t Id = 0;
};

/// The names of a table, Size of them, none longer than Longest.
template <std::size_t Size, std::size_t Longest>
class TName_Index {
public:
    /// Indexes entries; every name must be upper case (no a..z), non-empty and
    /// at most Longest characters long (Is_Sound checks it).
    explicit constexpr TName_Index(const std::array<TName_Entry, Size>& entries) {
        for (const TName_Entry& entry : entries) ++Starts[Group_Of(entry.Name) + 1];
        for (std::size_t group = 1; group < Starts.size(); ++group) Starts[group] += Starts[group - 1];
        std::array<std::uint16_t, Group_Count> next{};
        for (std::size_t group = 0; group < Group_Count; ++group) next[group] = Starts[group];
        for (const TName_Entry& entry : entries) Entries[next[Group_Of(entry.Name)]++] = entry;
    }

    /// The id of the entry whose name equals `name` upper-cased, or `none`.
    constexpr std::uint8_t Find(std::string_view name, std::uint8_t none) const {
        if (name.empty() || name.size() > Longest) return none;
        const std::size_t group = Group_Of(name);
        for (std::size_t i = Starts[group]; i < Starts[group + 1]; ++i)
            if (Equals_Upper_Case(name, Entries[i].Name)) return Entries[i].Id;
        return none;
    }

    /// Every name fits the index's rules and no two are equal.
    static constexpr bool Is_Sound(const std::array<TName_Entry, Size>& entries) {
        for (std::size_t i = 0; i < Size; ++i) {
            const std::string_view name = entries[i].Name;
            if (name.empty() || name.size() > Longest) return false;
            for (char c : name)
                if (c >= 'a' && c <= 'z') return false;
            for (std::size_t j = 0; j < i; ++j)
                if (entries[j].Name == name) return false;
        }
        return true;
    }

private:
    static constexpr std::size_t Letter_Groups = 32;
    static constexpr std::size_t Group_Count = (Longest + 1) * Letter_Groups;

    static constexpr char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

    /// By length and the low five bits of the upper-cased first character:
    /// every letter has a group of its own, other characters share them.
    static constexpr std::size_t Group_Of(std::string_view name) {
        return name.size() * Letter_Groups + (static_cast<unsigned char>(Upper(name.front())) & (Letter_Groups - 1));
    }

    /// `name` upper-cased equals `upper`, which has the same length.
    static constexpr bool Equals_Upper_Case(std::string_view name, std::string_view upper) {
        for (std::size_t i = 0; i < name.size(); ++i)
            if (Upper(name[i]) != upper[i]) return false;
        return true;
    }

    std::array<TName_Entry, Size> Entries{};
    /// Where each group begins in Entries; the last one ends them all.
    std::array<std::uint16_t, Group_Count + 1> Starts{};
};

}  // namespace brindle
