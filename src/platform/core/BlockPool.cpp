#include "platform/core/BlockPool.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <new>
#include <vector>

namespace quill {

namespace {

constexpr std::size_t kLine = BlockPool::kAlignment;
// Sizes up to 1 KB in steps of a line; larger blocks are rare (a handful of big components)
// and come from the general heap.
constexpr std::size_t kClasses = 16;
constexpr std::size_t kChunkBytes = std::size_t(256) * 1024;

struct FreeBlock {
    FreeBlock* next;
};

struct SizeClass {
    FreeBlock* free = nullptr;
    std::size_t freeCount = 0;
    std::size_t freedSinceSort = 0;
    char* next = nullptr;  // the unused rest of the newest chunk
    char* end = nullptr;
};

struct Pool {
    std::mutex mutex;
    std::array<SizeClass, kClasses> classes{};
    std::vector<void*> chunks;
    std::size_t inUse = 0;
    std::vector<FreeBlock*> scratch;
};

Pool& ThePool() {
    // Never destroyed: objects of a static engine may be freed after this file's statics.
    static Pool* pool = new Pool;
    return *pool;
}

std::size_t ClassOf(std::size_t size) { return size == 0 ? 0 : (size - 1) / kLine; }

// After a scene is torn down its blocks lie on the free list in the order they were freed. The
// next scene's objects should again sit one after another in memory, so once a good share of the
// list was freed since it was last put in order, it is put in address order before handing out.
// A few blocks freed and made again every frame never trigger it.
void PutInAddressOrder(SizeClass& c, std::vector<FreeBlock*>& scratch) {
    if (c.freedSinceSort < 32 || c.freedSinceSort * 4 < c.freeCount) return;
    c.freedSinceSort = 0;
    scratch.clear();
    for (FreeBlock* b = c.free; b; b = b->next) scratch.push_back(b);
    std::sort(scratch.begin(), scratch.end(), std::less<>());
    FreeBlock* head = nullptr;
    for (auto i = scratch.rbegin(); i != scratch.rend(); ++i) {
        (*i)->next = head;
        head = *i;
    }
    c.free = head;
}

}  // namespace

void* BlockPool::Allocate(std::size_t size) {
    const std::size_t index = ClassOf(size);
    if (!kPooled || index >= kClasses) return ::operator new(size, std::align_val_t(kLine));
    const std::size_t blockBytes = (index + 1) * kLine;
    Pool& pool = ThePool();
    std::lock_guard lock(pool.mutex);
    SizeClass& c = pool.classes[index];
    pool.inUse += blockBytes;
    if (c.free) PutInAddressOrder(c, pool.scratch);
    if (FreeBlock* block = c.free) {
        c.free = block->next;
        --c.freeCount;
        return block;
    }
    if (c.next == nullptr || std::size_t(c.end - c.next) < blockBytes) {
        void* chunk = std::aligned_alloc(4096, kChunkBytes);
        if (!chunk) {
            pool.inUse -= blockBytes;
            throw std::bad_alloc();
        }
        pool.chunks.push_back(chunk);
        c.next = static_cast<char*>(chunk);
        c.end = c.next + kChunkBytes;
    }
    void* block = c.next;
    c.next += blockBytes;
    return block;
}

void BlockPool::Release(void* block, std::size_t size) noexcept {
    if (!block) return;
    const std::size_t index = ClassOf(size);
    if (!kPooled || index >= kClasses) {
        ::operator delete(block, std::align_val_t(kLine));
        return;
    }
    Pool& pool = ThePool();
    std::lock_guard lock(pool.mutex);
    SizeClass& c = pool.classes[index];
    auto* freed = static_cast<FreeBlock*>(block);
    freed->next = c.free;
    c.free = freed;
    ++c.freeCount;
    ++c.freedSinceSort;
    pool.inUse -= (index + 1) * kLine;
}

BlockPool::Usage BlockPool::usage() {
    Pool& pool = ThePool();
    std::lock_guard lock(pool.mutex);
    return {pool.chunks.size() * kChunkBytes, pool.inUse};
}

}  // namespace quill
