// Destroyed objects give their memory back to the engine's small-block lists, and the next
// instance of a template is built in it: these tests hold the recycling to "no heap, nothing else
// changes" (handles, order, names, hooks).

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/SmallBlocks.h"
#include "engine/core/Template.h"

// ---- A count of global heap requests, armed only inside the measured stretch. ----
// Sanitizer builds keep their own allocator (and the engine's lists are off there anyway).
#if !defined(__SANITIZE_ADDRESS__)
#define QUORVANE_COUNTS_HEAP 1
namespace {
bool heapCounting = false;
std::size_t heapRequests = 0;

void* CountedAllocate(std::size_t bytes) {
    if (heapCounting) ++heapRequests;
    if (void* p = std::malloc(bytes ? bytes : 1)) return p;
    throw std::bad_alloc();
}
} // namespace

void* operator new(std::size_t bytes) { return CountedAllocate(bytes); }
void* operator new[](std::size_t bytes) { return CountedAllocate(bytes); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
#endif

using namespace Engine;

namespace {

/// Heap requests made while `body` runs.
template <typename F>
std::size_t HeapRequestsDuring(F&& body) {
#ifdef QUORVANE_COUNTS_HEAP
    heapRequests = 0;
    heapCounting = true;
    body();
    heapCounting = false;
    return heapRequests;
#else
    body();
    return 0;
#endif
}

bool CanCountHeap() {
#ifdef QUORVANE_COUNTS_HEAP
    return SmallBlocks::Pooling();
#else
    return false;
#endif
}

/// Everything an effect or a rocket asks of the engine core: hooks (so it joins the scene's
/// lists), a subscription to an event that outlives it, a routine-free child with a component.
class Spark : public Component {
public:
    explicit Spark(Event<int>* pulse) : pulse(pulse) {}
    void OnEnable() override { token = pulse->Subscribe([this](int value) { last = value; }); }
    void OnDisable() override { pulse->Unsubscribe(token); }
    void Update() override { ++frames; }

    int last = 0;
    int frames = 0;

private:
    Event<int>* pulse;
    EventToken token = 0;
};

class Ember : public Component {
public:
    void LateUpdate() override { ++frames; }
    int frames = 0;
};

class RecyclingTest : public ::testing::Test {
protected:
    // The event outlives the application, whose instances unsubscribe from it as they go.
    Event<int> pulse;
    Application app;
    Scene& scene = app.GetScene();
    // Longer than a string keeps inline, so a copy per instance would ask the heap.
    Template spark{"Spark effect with a long name", [this](GameObject& root) {
                       root.AddComponent<Spark>(&pulse);
                       GameObject& ember = scene.CreateObject("Ember", &root.GetTransform());
                       ember.AddComponent<Ember>();
                   }};

    /// Makes an instance, lets it live one frame, destroys it and lets the destruction happen.
    void Cycle() {
        GameObject& made = scene.Instantiate(spark, glm::vec3(1, 0, 0));
        app.RunFrame();
        pulse.Raise(3);
        scene.Destroy(made);
        app.RunFrame();
    }
};

} // namespace

TEST(SmallBlocksTest, AFreedBlockServesTheNextRequestOfItsSizeClassOnly) {
    if (!SmallBlocks::Pooling()) GTEST_SKIP() << "the lists are off in sanitizer builds";
    struct Case {
        std::size_t freedBytes;
        std::size_t askedBytes;
        bool sameBlock;
    };
    const Case cases[] = {
        {40, 40, true},
        {40, 33, true},   // both round up to 48
        {48, 49, false},  // 48 and 64 are different lists
        {1, 16, true},
        {SmallBlocks::MaxBlockBytes, SmallBlocks::MaxBlockBytes, true},
    };
    for (const Case& c : cases) {
        void* first = SmallBlocks::Allocate(c.freedBytes);
        SmallBlocks::Free(first, c.freedBytes);
        void* second = SmallBlocks::Allocate(c.askedBytes);
        EXPECT_EQ(second == first, c.sameBlock) << c.freedBytes << " then " << c.askedBytes << " bytes";
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(second) % SmallBlocks::Granularity, 0u);
        SmallBlocks::Free(second, c.askedBytes);
    }
}

TEST(SmallBlocksTest, LargeRequestsGoToTheHeapAndLeaveTheListsAlone) {
    const std::size_t reserved = SmallBlocks::ReservedBytes();
    const std::size_t inUse = SmallBlocks::BlocksInUse();
    void* big = SmallBlocks::Allocate(SmallBlocks::MaxBlockBytes + 1);
    EXPECT_EQ(SmallBlocks::ReservedBytes(), reserved);
    EXPECT_EQ(SmallBlocks::BlocksInUse(), inUse);
    SmallBlocks::Free(big, SmallBlocks::MaxBlockBytes + 1);
    // Containers on the lists grow past the largest block the same way.
    std::vector<int, PoolAllocator<int>> many(SmallBlocks::MaxBlockBytes, 7);
    EXPECT_EQ(SmallBlocks::BlocksInUse(), inUse);
    EXPECT_EQ(many.back(), 7);
}

TEST_F(RecyclingTest, InstantiatingAgainAfterADestroyAsksNothingOfTheHeap) {
    if (!CanCountHeap()) GTEST_SKIP() << "needs the engine's lists and the heap counter";
    // The first rounds fill the lists and the scene's own lists grow to their working size.
    for (int i = 0; i < 100; ++i) Cycle();
    const std::size_t reserved = SmallBlocks::ReservedBytes();
    const std::size_t inUse = SmallBlocks::BlocksInUse();
    const std::size_t objects = Object::LiveCount();

    const std::size_t requests = HeapRequestsDuring([&] {
        for (int i = 0; i < 100; ++i) Cycle();
    });
    EXPECT_EQ(requests, 0u);
    EXPECT_EQ(SmallBlocks::ReservedBytes(), reserved) << "memory stays flat";
    EXPECT_EQ(SmallBlocks::BlocksInUse(), inUse) << "every block came back";
    EXPECT_EQ(Object::LiveCount(), objects);
    EXPECT_EQ(pulse.Count(), 0) << "destroyed instances unsubscribed";
}

TEST_F(RecyclingTest, RefsToADestroyedObjectStayDeadWhenItsMemoryIsReused) {
    GameObject& first = scene.Instantiate(spark);
    Ref<GameObject> oldRoot(first);
    Ref<Spark> oldSpark(first.GetComponent<Spark>());
    Ref<Transform> oldEmber(first.GetTransform().Find("Ember"));
    const void* firstAddress = &first;
    scene.Destroy(first);
    app.RunFrame();

    GameObject& second = scene.Instantiate(spark);
    if (SmallBlocks::Pooling()) {
        EXPECT_EQ(&second, firstAddress) << "the freed block is the next one handed out";
    }
    EXPECT_FALSE(oldRoot);
    EXPECT_FALSE(oldSpark);
    EXPECT_FALSE(oldEmber);
    EXPECT_NE(Ref<GameObject>(second).Handle(), oldRoot.Handle());
    EXPECT_EQ(Object::Resolve(oldRoot.Handle()), nullptr);

    // The new tenant works as a fresh object: hooks, events and its own children.
    Ref<Spark> newSpark(second.GetComponent<Spark>());
    ASSERT_TRUE(newSpark);
    EXPECT_EQ(newSpark->frames, 0);
    pulse.Raise(9);
    EXPECT_EQ(newSpark->last, 9);
    app.RunFrame();
    EXPECT_EQ(newSpark->frames, 1);
    EXPECT_EQ(second.GetTransform().ChildCount(), 1);
}

TEST_F(RecyclingTest, AnInstanceInAFreedBlockStillComesLastInTheSceneOrder) {
    GameObject& a = scene.Instantiate(spark);
    a.SetName("a");
    GameObject& b = scene.CreateObject("b");
    scene.Destroy(a);
    app.RunFrame();
    GameObject& c = scene.Instantiate(spark);
    c.SetName("c");
    std::vector<std::string> order;
    for (GameObject* root : scene.RootObjects()) order.push_back(root->Name());
    EXPECT_EQ(order, (std::vector<std::string>{"b", "c"}));
    EXPECT_LT(b.CreationIndex(), c.CreationIndex());
}

TEST_F(RecyclingTest, InstancesShareTheTemplateNameUntilRenamedAndOutliveTheTemplate) {
    GameObject* kept = nullptr;
    {
        Template shortLived("A template that goes before its instances", [](GameObject&) {});
        GameObject& one = scene.Instantiate(shortLived);
        GameObject& two = scene.Instantiate(shortLived);
        two.SetName("renamed");
        EXPECT_EQ(one.Name(), "A template that goes before its instances");
        EXPECT_EQ(two.Name(), "renamed");
        EXPECT_EQ(scene.Find("A template that goes before its instances"), &one);
        EXPECT_EQ(scene.Find("renamed"), &two);
        kept = &one;
    }
    EXPECT_EQ(kept->Name(), "A template that goes before its instances");
}
