// Static fields in the declaration table: reached by name without an instance, typed like
// other fields, and read-only where the type says so.
#include <gtest/gtest.h>

#include "platform/EngineFixture.h"

namespace quill::test {
namespace {

// The four statics live as long as the process and are shared by the tests in this file, while
// perInstance exists only on an added component. That contrast is what the lookups below rely on.
class StaticProbe : public Component {
public:
    static inline int counter = 0;
    static inline std::atomic<bool> flag{false};
    static inline Ref<StaticProbe> instance;
    static inline const std::string label = "probe";
    int perInstance = 0;

    static void Declare(TypeBuilder<StaticProbe>& d) {
        d.Static("counter", &StaticProbe::counter)
            .Static("flag", &StaticProbe::flag)
            .Static("instance", &StaticProbe::instance, StaticAccess::ReadOnly)
            .Static("label", &StaticProbe::label)
            .Field("perInstance", &StaticProbe::perInstance);
    }
};
QUILL_COMPONENT(StaticProbe)

class StaticFieldsTest : public EngineTest {
protected:
    // A value written by one test would still be there in the next, because a new engine does not
    // reset these statics. The refused-write test, for one, counts on the counter starting at 0.
    void SetUp() override {
        StaticProbe::counter = 0;
        StaticProbe::flag = false;
        StaticProbe::instance = {};
    }
    // Fetches the entry from the type's table anew on each call. The name is streamed so that a
    // failed lookup says which static was missing.
    const FieldInfo& Static(std::string_view name) {
        const FieldInfo* f = TypeOf<StaticProbe>().FindStatic(name);
        EXPECT_NE(f, nullptr) << name;
        return *f;
    }
};

TEST_F(StaticFieldsTest, ReadAndWrittenWithoutAnInstance) {
    // set reports failure as text, so an empty string means the write was accepted. The null
    // stands where an instance would go.
    EXPECT_EQ(Static("counter").set(nullptr, Value(7)), "");
    EXPECT_EQ(StaticProbe::counter, 7);
    StaticProbe::counter = 9;
    // The write at the C++ side shows through get, so the table reads the variable itself and
    // keeps no copy. An int is handed out as a 64-bit integer.
    EXPECT_EQ(*Static("counter").get(nullptr).As<std::int64_t>(), 9);

    EXPECT_EQ(Static("flag").set(nullptr, Value(true)), "");
    EXPECT_TRUE(StaticProbe::flag.load());
    EXPECT_EQ(*Static("flag").get(nullptr).As<bool>(), true);
}

TEST_F(StaticFieldsTest, WritesAreCheckedLikeFields) {
    // Text, a fraction and a bool are each refused for an int, with no conversion, and the counter
    // must still be 0 after each attempt.
    for (const Value& wrong : {Value("seven"), Value(1.5), Value(true)}) {
        EXPECT_NE(Static("counter").set(nullptr, wrong), "") << ToDisplayString(wrong);
        EXPECT_EQ(StaticProbe::counter, 0);
    }
    // The strictness holds the other way too: the number 1 is not taken as true.
    EXPECT_NE(Static("flag").set(nullptr, Value(1)), "");
    EXPECT_FALSE(StaticProbe::flag.load());
}

TEST_F(StaticFieldsTest, ReadOnlyStaticsRefuseWrites) {
    GameObject& o = engine.CreateObject("Probe");
    auto& probe = o.AddComponent<StaticProbe>();
    StaticProbe::instance = Ref<StaticProbe>(&probe);
    // A component reference is read out as the component's id, not as a pointer.
    EXPECT_EQ(*Static("instance").get(nullptr).As<ComponentId>(), probe.id());
    EXPECT_EQ(Static("instance").set(nullptr, Value()), "StaticProbe::instance is read-only");
    EXPECT_EQ(StaticProbe::instance.get(), &probe);
    // A const static is read-only without saying so.
    EXPECT_EQ(*Static("label").get(nullptr).As<std::string>(), "probe");
    EXPECT_EQ(Static("label").set(nullptr, Value("x")), "StaticProbe::label is read-only");
    // Gone with its object, the reference reads as none.
    engine.Destroy(o);
    Frames(1);
    EXPECT_TRUE(Static("instance").get(nullptr).IsNone());
}

TEST_F(StaticFieldsTest, StaticsAndInstanceFieldsAreApart) {
    const ComponentType& type = TypeOf<StaticProbe>();
    // Each lookup sees only its own kind, so a static asked for as a field, or a field as a
    // static, gives null.
    EXPECT_EQ(type.FindStatic("perInstance"), nullptr);
    EXPECT_EQ(type.FindField("counter"), nullptr);  // scene files and dumps of an instance never touch it
    ASSERT_EQ(type.statics.size(), 4u);
    // Entries keep the order of the Static calls in Declare, so reordering those calls breaks this
    // check.
    EXPECT_EQ(type.statics[0].name, "counter");
    EXPECT_EQ(type.statics[0].typeName(), "int");
}

}  // namespace
}  // namespace quill::test
