/*
 * Takes blocks from the pool, writes through them and gives them back, first directly and then by
 * way of engine objects and components. A block's size is not asked of the pool but carried by the
 * caller, which hands the same size to Allocate and Release. The pool is static and shared by the
 * tests here, so counts are compared with a reading taken at the start, and the test of address
 * order uses a size of its own.
 */
#include "platform/core/BlockPool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <set>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/services/Platform.h"
#include "platform/services/PreferencesStore.h"

namespace quill {
namespace {

bool Aligned(const void* p) { return reinterpret_cast<std::uintptr_t>(p) % BlockPool::kAlignment == 0; }

TEST(BlockPool, BlocksAreAlignedApartAndKeepTheirBytes) {
    // Sizes inside one line, across line steps, at the largest pooled size and beyond it.
    const std::vector<std::size_t> sizes = {1, 48, 64, 65, 200, 384, 1024, 1025, 5000};
    // Keeps the size next to the block because Release has to be given it again.
    struct Held {
        void* block;
        std::size_t size;
        unsigned char fill;
    };
    std::vector<Held> held;
    for (int round = 0; round < 300; ++round)
        for (std::size_t size : sizes) {
            void* p = BlockPool::Allocate(size);
            ASSERT_TRUE(Aligned(p)) << size;
            // Neighbouring blocks get different bytes: block 0 gets 7, block 1 gets 38, block 2
            // gets 69. As 31 is odd, a value returns only after 256 blocks, so an overlap between
            // blocks taken close together shows up as a wrong byte.
            const auto fill = static_cast<unsigned char>(held.size() * 31 + 7);
            std::memset(p, fill, size);
            held.push_back({p, size, fill});
        }
    // No block overlaps another: each still holds what was written into it.
    for (const Held& h : held) {
        const auto* bytes = static_cast<const unsigned char*>(h.block);
        for (std::size_t i = 0; i < h.size; ++i) ASSERT_EQ(bytes[i], h.fill) << "size " << h.size;
    }
    for (const Held& h : held) BlockPool::Release(h.block, h.size);
}

TEST(BlockPool, AFreedBlockIsHandedOutAgainAndCounted) {
    if (!BlockPool::kPooled) GTEST_SKIP() << "the address sanitizer's build takes blocks from the general heap";
    const BlockPool::Usage start = BlockPool::usage();
    void* first = BlockPool::Allocate(100);
    EXPECT_EQ(BlockPool::usage().inUse, start.inUse + 128);  // two lines
    BlockPool::Release(first, 100);
    EXPECT_EQ(BlockPool::usage().inUse, start.inUse);
    // The same size class gives the freed block back before carving a new one.
    void* again = BlockPool::Allocate(120);
    // 100 and 120 bytes both round up to 128, so the second request falls in the class that just
    // got a block back.
    EXPECT_EQ(again, first);
    BlockPool::Release(again, 120);
    EXPECT_LE(BlockPool::usage().inUse, BlockPool::usage().reserved);
}

TEST(BlockPool, BlocksFreedInAnyOrderAreHandedOutLowestAddressFirst) {
    if (!BlockPool::kPooled) GTEST_SKIP() << "the address sanitizer's build takes blocks from the general heap";
    // A size of its own, so other tests' blocks do not mix in: a scene's worth, freed shuffled.
    constexpr std::size_t kSize = 900;
    std::vector<void*> blocks;
    for (int i = 0; i < 200; ++i) blocks.push_back(BlockPool::Allocate(kSize));
    // 37 and 200 share no factor, so i * 37 % 200 visits each index once (0, 37, 74, ... 185, 22,
    // ...) and no block is released twice.
    for (int i = 0; i < 200; ++i) BlockPool::Release(blocks[std::size_t(i * 37 % 200)], kSize);
    std::vector<void*> again;
    for (int i = 0; i < 200; ++i) again.push_back(BlockPool::Allocate(kSize));
    EXPECT_TRUE(std::is_sorted(again.begin(), again.end(), std::less<>()));
    // Equal sets rule out both a newly carved block and one handed out twice; the sorted check
    // alone would let equal neighbours pass.
    EXPECT_EQ(std::set<void*>(again.begin(), again.end()), std::set<void*>(blocks.begin(), blocks.end()));
    for (void* p : again) BlockPool::Release(p, kSize);
}

// A component with a large payload; the test writes its last byte, index 699, to see that the
// whole object has memory of its own.
class PoolProbe : public Component {
public:
    char payload[700] = {};
    static void Declare(TypeBuilder<PoolProbe>&) {}
};
QUILL_COMPONENT(PoolProbe)

TEST(BlockPool, ObjectsAndComponentsOfAnySizeComeAndGoThroughIt) {
    Platform platform;
    auto store = PreferencesStore::OpenInMemory();
    // The platform holds a plain pointer, so the store is declared before the engine and outlives
    // it.
    platform.prefs = store.get();
    platform.logSink = [](const std::string&) {};
    Engine engine(platform);
    std::set<const void*> seen;
    for (int i = 0; i < 200; ++i) {
        GameObject& o = engine.CreateObject("Probe" + std::to_string(i));
        auto& probe = o.AddComponent<PoolProbe>();
        probe.payload[699] = char(i % 100);
        EXPECT_TRUE(Aligned(&o));
        EXPECT_TRUE(Aligned(&probe));
        // Inserting must succeed even after earlier objects were destroyed: their memory may not
        // come back before the frame ends.
        EXPECT_TRUE(seen.insert(&o).second);
        EXPECT_TRUE(seen.insert(&probe).second);
        if (i % 2) engine.Destroy(o);
    }
    // Ending the frame removes the objects with odd numbers, which leaves the 100 even ones among
    // the roots.
    engine.Step(1.0 / 60);
    int kept = 0;
    for (auto* root : engine.Roots())
        if (auto* probe = root->GetComponent<PoolProbe>()) {
            // "Probe" is five letters long, so "Probe142" gives 142, and its payload must still
            // hold 42.
            EXPECT_EQ(int(probe->payload[699]), std::stoi(root->name().substr(5)) % 100);
            ++kept;
        }
    EXPECT_EQ(kept, 100);
}

}  // namespace
}  // namespace quill
