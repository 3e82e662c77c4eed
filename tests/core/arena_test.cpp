#include "core/arena.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace brindle {
namespace {

bool Aligned(const void* memory, std::size_t alignment) {
    return reinterpret_cast<std::uintptr_t>(memory) % alignment == 0;
}

// Requests of every size class, small ones between large ones: each is
// aligned, and none overlaps another (each is filled and checked afterwards).
TEST(Arena, Hands_Out_Aligned_Room_That_Does_Not_Overlap) {
    TArena arena;
    struct TRequest {
        std::size_t Size;
        std::size_t Alignment;
        unsigned char* Memory = nullptr;
    };
    std::vector<TRequest> requests;
    for (int round = 0; round < 200; ++round)
        for (const std::size_t size : {std::size_t{1}, std::size_t{7}, std::size_t{24}, std::size_t{200},
                                       TArena::Block_Size / 4, TArena::Block_Size, 3 * TArena::Block_Size})
            for (const std::size_t alignment : {std::size_t{1}, std::size_t{8}, std::size_t{16}})
                if (size < TArena::Block_Size || round % 20 == 0) requests.push_back({size, alignment});
    for (std::size_t i = 0; i < requests.size(); ++i) {
        TRequest& request = requests[i];
        request.Memory = static_cast<unsigned char*>(arena.Allocate(request.Size, request.Alignment));
        ASSERT_NE(request.Memory, nullptr);
        EXPECT_TRUE(Aligned(request.Memory, request.Alignment)) << request.Size << " " << request.Alignment;
        std::memset(request.Memory, static_cast<int>(i % 251), request.Size);
    }
    for (std::size_t i = 0; i < requests.size(); ++i)
        for (std::size_t k = 0; k < requests[i].Size; ++k)
            ASSERT_EQ(requests[i].Memory[k], i % 251) << "request " << i << " was overwritten at " << k;

    // After a release the arena serves again (the sanitizer builds see any
    // block that was kept or freed twice).
    arena.Release();
    arena.Release();
    void* again = arena.Allocate(64, 16);
    EXPECT_TRUE(Aligned(again, 16));
}

// A container on the arena grows there and leaves the memory to the arena; one
// without an arena uses operator new, and a move takes the arena along.
TEST(Arena, Allocator_Serves_Standard_Containers) {
    TArena arena;
    std::vector<std::string, TArena_Allocator<std::string>> in_arena{TArena_Allocator<std::string>(&arena)};
    for (int i = 0; i < 5000; ++i)
        in_arena.push_back("a string long enough to be held on the heap " + std::to_string(i));
    EXPECT_EQ(in_arena[4999], "a string long enough to be held on the heap 4999");

    std::vector<std::string, TArena_Allocator<std::string>> on_heap;
    EXPECT_EQ(on_heap.get_allocator().Arena_In_Use(), nullptr);
    on_heap.push_back("x");
    on_heap = std::move(in_arena);
    EXPECT_EQ(on_heap.get_allocator().Arena_In_Use(), &arena);
    EXPECT_EQ(on_heap.size(), 5000u);
    on_heap.clear();
    on_heap.shrink_to_fit();
}

}  // namespace
}  // namespace brindle
