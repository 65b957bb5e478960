#pragma once
// Blocks for scene objects and components. A frame visits every updating component and its
// object in the order they were made; blocks carved one after another from large chunks keep
// that walk moving through memory in one direction, a few objects to a page, where the general
// heap scatters them among names, lists and strings. Blocks are cache-line aligned, so a small
// component never straddles two lines. A freed block goes back to its size's free list and is
// handed out again, lowest address first after a scene's worth of frees, so the next scene's
// objects again lie in the order they are made; chunks stay for the next scene.
//
// Under the address sanitizer every block comes from the general heap, so a use after free is
// still caught.
#include <cstddef>

namespace quill {

class BlockPool {
public:
    static constexpr std::size_t kAlignment = 64;
#if defined(__SANITIZE_ADDRESS__)
    static constexpr bool kPooled = false;
#else
    static constexpr bool kPooled = true;
#endif

    // A block of at least `size` bytes, aligned to kAlignment.
    static void* Allocate(std::size_t size);
    // Gives back a block of Allocate(size); `size` must be the one asked for.
    static void Release(void* block, std::size_t size) noexcept;

    struct Usage {
        std::size_t reserved = 0;  // bytes held in chunks
        std::size_t inUse = 0;     // of those, bytes handed out
    };
    static Usage usage();
};

}  // namespace quill
