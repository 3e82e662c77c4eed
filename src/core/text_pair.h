// Two texts kept together in one allocation of their exact size, for records
// that a program holds by the hundred thousand (a page's links: a path and a
// link text). Two std::string members would take 64 bytes besides their
// texts; this takes 16, and one allocation instead of up to two.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <utility>

namespace brindle {

/// Two texts, each up to 4 GB - 1, owned together. A moved-from pair holds
/// two empty texts.
class TText_Pair {
public:
    TText_Pair() = default;
    /// Copies `first` and `second`; throws std::length_error when either is
    /// 4 GB or longer.
    TText_Pair(std::string_view first, std::string_view second);

    TText_Pair(const TText_Pair& other) : TText_Pair(other.First(), other.Second()) {}
    TText_Pair& operator=(const TText_Pair& other) {
        if (this != &other) *this = TText_Pair(other);
        return *this;
    }
    TText_Pair(TText_Pair&& other) noexcept
        : Texts(std::move(other.Texts)),
          First_Size(std::exchange(other.First_Size, 0)),
          Second_Size(std::exchange(other.Second_Size, 0)) {}
    TText_Pair& operator=(TText_Pair&& other) noexcept {
        Texts = std::move(other.Texts);
        First_Size = std::exchange(other.First_Size, 0);
        Second_Size = std::exchange(other.Second_Size, 0);
        return *this;
    }
    ~TText_Pair() = default;

    std::string_view First() const { return {Texts.get(), First_Size}; }
    std::string_view Second() const { return {Texts.get() + First_Size, Second_Size}; }

private:
    /// The first text, then the second, with nothing between; null when both
    /// are empty.
    std::unique_ptr<char[]> Texts;
    std::uint32_t First_Size = 0;
    std::uint32_t Second_Size = 0;
};

}  // namespace brindle
