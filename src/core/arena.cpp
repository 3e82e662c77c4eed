#include "core/arena.h"

#include <cstdint>
#include <new>

namespace brindle {

std::byte* TArena::New_Block(std::size_t size) {
    if (size > static_cast<std::size_t>(-1) - Header_Size) throw std::bad_alloc();
    auto* const block = static_cast<std::byte*>(::operator new(Header_Size + size));
    auto* const header = ::new (block) TBlock_Header{Blocks};
    Blocks = header;
    return block + Header_Size;
}

void* TArena::Allocate_Elsewhere(std::size_t size, std::size_t alignment) {
    // Room for the request whatever the alignment within the block.
    const std::size_t need = size + alignment - 1;
    if (need < size) throw std::bad_alloc();
    if (need > Block_Size / 4) {
        // A large request gets a block of its own, and the current block
        // goes on serving the small ones.
        std::byte* const own = New_Block(need);
        const std::size_t offset =
            (alignment - reinterpret_cast<std::uintptr_t>(own) % alignment) % alignment;
        return own + offset;
    }
    Current = New_Block(Block_Size);
    Used = 0;
    Room = Block_Size;
    return Allocate(size, alignment);
}

void TArena::Release() noexcept {
    while (Blocks != nullptr) {
        TBlock_Header* const previous = Blocks->Previous;
        ::operator delete(static_cast<void*>(Blocks));
        Blocks = previous;
    }
    Current = nullptr;
    Used = Room = 0;
}

}  // namespace brindle
