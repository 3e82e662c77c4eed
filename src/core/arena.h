// Memory handed out in order and given back all at once. A page's element
// tree is made of hundreds of small objects and lists that all go together
// when the page drops it; taking them from an arena saves an allocation and a
// free for each. An arena is used by one thread at a time.
#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>

namespace brindle {

class TArena {
public:
    TArena() = default;
    ~TArena() { Release(); }
    TArena(const TArena&) = delete;
    TArena& operator=(const TArena&) = delete;

    /// Room for `size` bytes aligned to `alignment` (a power of two no larger
    /// than the alignment operator new gives), valid until Release. Throws
    /// std::bad_alloc when no memory is left.
    void* Allocate(std::size_t size, std::size_t alignment) {
        const std::size_t offset = (Used + alignment - 1) & ~(alignment - 1);
        if (offset > Room || size > Room - offset) return Allocate_Elsewhere(size, alignment);
        Used = offset + size;
        return Current + offset;
    }

    /// Gives back all memory handed out. Whatever lived there must be gone.
    void Release() noexcept;

    /// The size of an ordinary block. A request larger than a quarter of it
    /// gets a block of its own.
    static constexpr std::size_t Block_Size = 16 * 1024;

private:
    /// Each block begins with the link to the block made before it.
    struct TBlock_Header {
        TBlock_Header* Previous;
    };
    static constexpr std::size_t Header_Size = __STDCPP_DEFAULT_NEW_ALIGNMENT__;
    static_assert(sizeof(TBlock_Header) <= Header_Size);

    /// Allocate when the current block has no room: takes a new block.
    void* Allocate_Elsewhere(std::size_t size, std::size_t alignment);
    /// A new block of `size` bytes after its header, linked in.
    std::byte* New_Block(std::size_t size);

    TBlock_Header* Blocks = nullptr;
    std::byte* Current = nullptr;
    std::size_t Used = 0;
    std::size_t Room = 0;
};

/// A standard allocator that takes its room from an arena, or from operator
/// new when it has none. Memory from an arena is given back only when the
/// arena is released. A container moved or swapped takes the arena of the
/// other along with its elements.
template <class T>
class TArena_Allocator {
public:
    using value_type = T;
    using propagate_on_container_move_assignment = std::true_type;
    using propagate_on_container_swap = std::true_type;

    TArena_Allocator() noexcept = default;
    explicit TArena_Allocator(TArena* arena) noexcept : Arena(arena) {}
    template <class U>
    TArena_Allocator(const TArena_Allocator<U>& other) noexcept  // NOLINT(google-explicit-constructor)
        : Arena(other.Arena_In_Use()) {}

    T* allocate(std::size_t count) {
        static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);
        if (Arena == nullptr) return std::allocator<T>().allocate(count);
        if (count > static_cast<std::size_t>(-1) / sizeof(T)) throw std::bad_array_new_length();
        return static_cast<T*>(Arena->Allocate(count * sizeof(T), alignof(T)));
    }
    void deallocate(T* items, std::size_t count) noexcept {
        if (Arena == nullptr) std::allocator<T>().deallocate(items, count);
    }

    /// The arena, or null for operator new.
    TArena* Arena_In_Use() const noexcept { return Arena; }

    friend bool operator==(const TArena_Allocator& left, const TArena_Allocator& right) noexcept {
        return left.Arena == right.Arena;
    }

private:
    TArena* Arena = nullptr;
};

}  // namespace brindle
