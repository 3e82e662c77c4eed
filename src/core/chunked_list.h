// A list that grows by whole chunks and never moves what it holds: appending
// allocates a new chunk when the last is full, and no item is ever copied to
// larger room. So a list of a page's links (or of its broken links) never
// needs its old and its new room at once while it grows, and an item keeps its
// address for as long as it is in the list. The chunks double from `First`
// items up to `Largest` and stay at that size after, so a page with a handful
// of links spends little and a large one spends at most one chunk of spare room.
#pragma once

#include <bit>
#include <cstddef>
#include <iterator>
#include <new>
#include <utility>
#include <vector>

namespace brindle {

template <typename T, std::size_t First = 4, std::size_t Largest = 1024>
class TChunked_List {
    static_assert(std::has_single_bit(First) && std::has_single_bit(Largest) && First <= Largest,
                  "chunk sizes are powers of two");

public:
    TChunked_List() = default;
    ~TChunked_List() { Clear(); }
    TChunked_List(const TChunked_List&) = delete;
    TChunked_List& operator=(const TChunked_List&) = delete;
    TChunked_List(TChunked_List&& other) noexcept
        : Chunks(std::exchange(other.Chunks, {})), Count(std::exchange(other.Count, 0)) {}
    TChunked_List& operator=(TChunked_List&& other) noexcept {
        if (this != &other) {
            Clear();
            Chunks = std::exchange(other.Chunks, {});
            Count = std::exchange(other.Count, 0);
        }
        return *this;
    }

    std::size_t size() const { return Count; }
    bool empty() const { return Count == 0; }

    T& operator[](std::size_t index) { return *Place_Of(index); }
    const T& operator[](std::size_t index) const { return *Place_Of(index); }
    T& back() { return *Place_Of(Count - 1); }
    const T& back() const { return *Place_Of(Count - 1); }

    /// Appends an item made of `arguments` and returns it.
    template <typename... TArguments>
    T& emplace_back(TArguments&&... arguments) {
        if (Count == Capacity_Of(Chunks.size())) {
            T* const chunk = static_cast<T*>(
                ::operator new(Chunk_Size(Chunks.size()) * sizeof(T), std::align_val_t(alignof(T))));
            try {
                Chunks.push_back(chunk);
            } catch (...) {
                ::operator delete(chunk, std::align_val_t(alignof(T)));
                throw;
            }
        }
        T* place = new (Place_Of(Count)) T(std::forward<TArguments>(arguments)...);
        ++Count;
        return *place;
    }
    T& push_back(T item) { return emplace_back(std::move(item)); }

    /// Destroys every item and gives back every chunk.
    void clear() { Clear(); }

    template <typename TList, typename TItem>
    class TIterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = TItem*;
        using reference = TItem&;

        TIterator() = default;
        TIterator(TList* list, std::size_t index) : List(list), Index(index) {}
        reference operator*() const { return (*List)[Index]; }
        pointer operator->() const { return &(*List)[Index]; }
        TIterator& operator++() {
            ++Index;
            return *this;
        }
        TIterator operator++(int) {
            TIterator before = *this;
            ++Index;
            return before;
        }
        friend bool operator==(const TIterator& a, const TIterator& b) { return a.Index == b.Index; }

    private:
        TList* List = nullptr;
        std::size_t Index = 0;
    };
    using iterator = TIterator<TChunked_List, T>;
    using const_iterator = TIterator<const TChunked_List, const T>;

    iterator begin() { return {this, 0}; }
    iterator end() { return {this, Count}; }
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, Count}; }

private:
    /// How many chunks double in size before they stay at `Largest`.
    static constexpr std::size_t Growing_Chunks = std::bit_width(Largest / First);
    /// The items the growing chunks hold together.
    static constexpr std::size_t Growing_Items = 2 * Largest - First;

    static constexpr std::size_t Chunk_Size(std::size_t chunk) {
        return chunk < Growing_Chunks ? First << chunk : Largest;
    }
    /// The items that `chunks` chunks hold.
    static constexpr std::size_t Capacity_Of(std::size_t chunks) {
        return chunks <= Growing_Chunks ? First * ((std::size_t{1} << chunks) - 1)
                                        : Growing_Items + (chunks - Growing_Chunks) * Largest;
    }

    T* Place_Of(std::size_t index) const {
        if (index < Growing_Items) {
            const std::size_t chunk = std::bit_width(index / First + 1) - 1;
            return Chunks[chunk] + (index - Capacity_Of(chunk));
        }
        const std::size_t past = index - Growing_Items;
        return Chunks[Growing_Chunks + past / Largest] + past % Largest;
    }

    void Clear() noexcept {
        for (std::size_t i = 0; i < Count; ++i) Place_Of(i)->~T();
        for (std::size_t chunk = 0; chunk < Chunks.size(); ++chunk)
            ::operator delete(Chunks[chunk], std::align_val_t(alignof(T)));
        Chunks = {};
        Count = 0;
    }

    std::vector<T*> Chunks;
    std::size_t Count = 0;
};

}  // namespace brindle
