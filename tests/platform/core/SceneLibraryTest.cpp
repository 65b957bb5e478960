// Scene files and prefabs: what a load builds, how references and bindings resolve, prefab
// overrides, and that every fault is refused with its FILE:LINE while the current scene stays.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/EngineFixture.h"
#include "platform/core/SceneLibrary.h"
#include "platform/ui/Ui.h"

namespace quill::test {

// A component with every kind of reference a scene file can hold.
class LinkProbe : public Component {
public:
    std::string label;
    int count = 0;
    ObjectRef target;
    // A typed reference: the file names an object, and the LinkProbe on that object is what gets
    // stored. A path to an object without one is a fault.
    Ref<LinkProbe> peer;
    // Holds the template of a prefab, which stays hidden until it is copied.
    ObjectRef spawn;
    std::vector<Binding> onFire;

    // Writes the full path to the journal, as in "/World/Kid/Grand:Awake", so tests can tell which
    // objects woke, how often and in what order.
    void Awake() override { Note(PathOf(&gameObject()) + ":Awake"); }
    void Hit() { ++count; }
    void HitWith(int n) { count += n; }
    // Walks the live list, so a bound operation must not add to or remove from the onFire of the
    // probe that is firing.
    void Fire() {
        for (auto& b : onFire) b.Invoke();
    }
    // The strings are the names scene files use: fields as keys of the component, methods after
    // the dot in a call such as "LinkProbe.HitWith". Renaming one here breaks the fixtures and the
    // inline scenes that use it.
    static void Declare(TypeBuilder<LinkProbe>& d) {
        d.Field("label", &LinkProbe::label)
            .Field("count", &LinkProbe::count)
            .Field("target", &LinkProbe::target)
            .Field("peer", &LinkProbe::peer)
            .Field("spawn", &LinkProbe::spawn)
            .Field("onFire", &LinkProbe::onFire)
            .Method("Hit", &LinkProbe::Hit)
            .Method("HitWith", &LinkProbe::HitWith)
            .Method("Fire", &LinkProbe::Fire);
    }
};
QUILL_COMPONENT(LinkProbe)

namespace {

const std::filesystem::path kFixtures = std::filesystem::path(QUILL_TEST_DATA) / "platform" / "fixtures";

class SceneLibraryTest : public EngineTest {
protected:
    // The directory must be set before a scene can be loaded by its bare name. The result is
    // judged by the active scene name, and a fatal failure here makes googletest skip the test
    // body.
    void SetUp() override {
        auto set = engine.scenes().SetDirectory(kFixtures);
        ASSERT_TRUE(set) << set.error().ToString();
        engine.LoadScene("EngineFixtureScene");
        ASSERT_EQ(engine.activeSceneName(), "EngineFixtureScene") << LogText();
    }

    // Returning false from the visitor ends the walk, so the first object with that path wins. It
    // throws when there is none, because ASSERT macros cannot be used in a function that returns a
    // value; googletest reports the exception as a failure. The reference lasts only as long as
    // the object, so look it up again after a successful load.
    GameObject& At(std::string_view path) {
        GameObject* o = nullptr;
        engine.ForEachObject([&](GameObject& x) {
            if (PathOf(&x) != path) return true;
            o = &x;
            return false;
        });
        if (!o) throw std::runtime_error("no object at " + std::string(path));
        return *o;
    }
    // Throws both for a missing object and for an object without the component, so callers can use
    // the result without a null check.
    LinkProbe& Probe(std::string_view path) {
        auto* p = At(path).GetComponent<LinkProbe>();
        if (!p) throw std::runtime_error("no LinkProbe at " + std::string(path));
        return *p;
    }
};

TEST_F(SceneLibraryTest, ObjectsKeepTheirPlacementTagLayerAndActiveFlags) {
    GameObject& world = At("/World");
    EXPECT_EQ(world.tag(), "Respawn");
    EXPECT_EQ(world.layer(), 2);
    EXPECT_TRUE(Near(world.transform().position(), {1, 2, 3}));
    EXPECT_TRUE(Near(world.transform().eulerAngles(), {0, 90, 0}));
    // Fatal, because child 1 is dereferenced just below.
    ASSERT_EQ(world.childCount(), 2);
    EXPECT_EQ(world.GetChild(0)->name(), "Kid");
    GameObject& off = *world.GetChild(1);
    EXPECT_FALSE(off.activeSelf());
    ASSERT_NE(off.GetComponent<LinkProbe>(), nullptr);
    EXPECT_FALSE(off.GetComponent<LinkProbe>()->enabled());

    // Everything active woke once the whole scene existed; the inactive object did not.
    const auto journal = Journal();
    // Exactly one entry is required, so waking twice fails just as never waking does.
    for (const char* path : {"/World:Awake", "/World/Kid/Grand:Awake", "/Other:Awake", "/PanelA:Awake"})
        EXPECT_EQ(std::count(journal.begin(), journal.end(), path), 1) << path;
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "/World/Off:Awake"), 0);
}

TEST_F(SceneLibraryTest, ReferencesResolveAbsoluteRelativeFromTheFileRootAndByComponent) {
    LinkProbe& world = Probe("/World");
    LinkProbe& grand = Probe("/World/Kid/Grand");
    LinkProbe& other = Probe("/Other");
    EXPECT_EQ(world.target.get(), &At("/World/Kid/Grand"));  // relative, downwards
    EXPECT_EQ(world.peer.get(), &other);                     // absolute with #Type
    EXPECT_EQ(grand.target.get(), &At("/World/Kid"));        // "~/" from the file's root
    EXPECT_EQ(grand.peer.get(), &world);                     // "../.." upwards
    EXPECT_EQ(other.target.get(), &At("/World/Kid"));
    EXPECT_EQ(other.peer.get(), &other);  // "." names the holder; a component field takes its component
}

TEST_F(SceneLibraryTest, BindingsCallTheirTargetOrTheHolderWithTheWrittenArgument) {
    LinkProbe& world = Probe("/World");
    LinkProbe& other = Probe("/Other");
    // Runs the two bindings of World in turn. The effects land on different probes, which shows
    // that a binding can reach another object as well as the one holding it.
    world.Fire();
    EXPECT_EQ(other.count, 5);
    EXPECT_EQ(world.count, 1);
    ASSERT_EQ(world.onFire.size(), 2u);
    EXPECT_EQ(world.onFire[0].call, "LinkProbe.HitWith");
}

// PanelA carries the overrides and PanelB is the control: its label "panel" and slot count 1 show
// that changing one copy leaves the other as the prefab has it.
TEST_F(SceneLibraryTest, PrefabCopiesAreSeparateAndTakeTheirOverrides) {
    LinkProbe& a = Probe("/PanelA");
    LinkProbe& b = Probe("/PanelB");
    EXPECT_EQ(a.label, "overridden");
    EXPECT_EQ(b.label, "panel");
    EXPECT_EQ(Probe("/PanelA/Slot").count, 7);
    EXPECT_EQ(Probe("/PanelB/Slot").count, 1);
    EXPECT_TRUE(Near(At("/PanelA").transform().position(), {0, 5, 0}));
    // "~/" inside a prefab is the copy's own root, so each copy points into itself.
    EXPECT_EQ(a.target.get(), &At("/PanelA/Slot"));
    EXPECT_EQ(b.target.get(), &At("/PanelB/Slot"));
    EXPECT_EQ(a.peer.get(), &Probe("/PanelA/Slot"));
    // The reference also works upwards: the slot of PanelB points to PanelB and not to PanelA or
    // the template.
    EXPECT_EQ(Probe("/PanelB/Slot").target.get(), &At("/PanelB"));
}

TEST_F(SceneLibraryTest, PrefabOverridesSwitchComponentsAndApplyInDeclaredOrder) {
    // A key is an object path inside the prefab, then # and the component type, then a dot and the
    // field; with nothing before the #, as in "#Canvas.enabled", it means the root of the copy.
    // Here value 1.5 is written before maxValue 2 and minValue 1, so applying keys as they stand
    // would set the value before its range.
    const auto file = WriteScene("Overrides.json", R"({"objects": [
      {"prefab": "EngineFixtureBar", "name": "Hud", "set": {
        "Bar#Slider.value": 1.5, "Bar#LinkProbe.enabled": false, "Bar#Slider.maxValue": 2,
        "#Canvas.enabled": false, "Bar#LinkProbe.count": 4, "Bar#Slider.minValue": 1}}]})");
    ASSERT_TRUE(engine.LoadSceneFile(file)) << LogText();
    GameObject& bar = At("/Hud/Bar");
    EXPECT_FLOAT_EQ(bar.GetComponent<Slider>()->value(), 1.5f) << "the range comes first, whatever the key order";
    EXPECT_FALSE(bar.GetComponent<LinkProbe>()->enabled());
    EXPECT_EQ(bar.GetComponent<LinkProbe>()->count, 4);
    EXPECT_FALSE(At("/Hud").GetComponent<Canvas>()->enabled());

    // A number is no substitute for a boolean, even 1. The offending key stands on the third line
    // of the text, which is the line the message must give.
    const auto bad = WriteScene("BadOverride.json", R"({"objects": [
      {"prefab": "EngineFixtureBar", "name": "Hud", "set": {
        "#Canvas.enabled": 1}}]})");
    EXPECT_FALSE(engine.LoadSceneFile(bad));
    EXPECT_TRUE(Logged("BadOverride.json:3: enabled is true or false")) << LogText();
}

TEST_F(SceneLibraryTest, PrefabTemplateIsHiddenAndItsCopiesPointIntoThemselves) {
    LinkProbe& other = Probe("/Other");
    ASSERT_TRUE(other.spawn);
    // The template can be reached through the reference although it is inactive and not listed
    // among the roots under its name.
    GameObject& templ = *other.spawn;
    EXPECT_FALSE(templ.activeInHierarchy());
    EXPECT_EQ(engine.FindRoot("Panel"), nullptr);
    // Empties the journal, so that the exact comparison further down sees nothing but the waking
    // of the copy.
    Take();

    // The copy comes out active although its template is not. References that pointed inside the
    // template must point to the matching objects of the copy, downwards to the slot and back up
    // to the root.
    GameObject& copy = engine.Instantiate(templ);
    EXPECT_EQ(copy.name(), "Panel(Clone)");
    EXPECT_TRUE(copy.activeInHierarchy());
    EXPECT_EQ(engine.FindRoot("Panel(Clone)"), &copy);
    ASSERT_NE(copy.GetComponent<LinkProbe>(), nullptr);
    EXPECT_EQ(copy.GetComponent<LinkProbe>()->target.get(), copy.GetChild(0));
    EXPECT_EQ(copy.GetChild(0)->GetComponent<LinkProbe>()->target.get(), &copy);
    // Comparing the whole list also fixes the order, parent before child, and shows that the
    // template itself did not wake.
    EXPECT_EQ(Take(), (std::vector<std::string>{"/Panel(Clone):Awake", "/Panel(Clone)/Slot:Awake"}));

    // Spawning by prefab name gives an active object that keeps the plain name "Panel", where
    // copying the template added "(Clone)".
    GameObject* spawned = engine.SpawnPrefab("EngineFixturePanel");
    ASSERT_NE(spawned, nullptr);
    EXPECT_EQ(spawned->name(), "Panel");
    EXPECT_TRUE(spawned->activeInHierarchy());
    EXPECT_EQ(spawned->GetComponent<LinkProbe>()->target.get(), spawned->GetChild(0));
}

TEST_F(SceneLibraryTest, EveryFaultIsRefusedWithItsFileAndLineAndTheSceneStays) {
    struct Case {
        const char* what;
        const char* text;
        // Counted from 1. Each text puts its fault on the third line, away from the start of the
        // file, so a report that merely gave the first line would fail.
        int line;
        const char* message;
    };
    // Each text holds one fault in an otherwise small scene, with one literal per line of the file
    // so that the lines can be counted by eye. A new case needs its own line number worked out in
    // the same way.
    const Case cases[] = {
        {"unknown type",
         "{\"objects\": [\n"
         "  {\"name\": \"A\", \"components\": [\n"
         "    {\"type\": \"NoSuchProbe\"}\n"
         "  ]}\n"
         "]}\n",
         3, "unknown component type 'NoSuchProbe'"},
        {"unknown field",
         "{\"objects\": [\n"
         "  {\"name\": \"A\", \"components\": [\n"
         "    {\"type\": \"LinkProbe\", \"nosuch\": 1}\n"
         "  ]}\n"
         "]}\n",
         3, "LinkProbe has no field 'nosuch'"},
        {"wrong value type",
         "{\"objects\": [\n"
         "  {\"name\": \"A\", \"components\": [\n"
         "    {\"type\": \"LinkProbe\", \"count\": \"seven\"}\n"
         "  ]}\n"
         "]}\n",
         3, "LinkProbe.count: expected a whole number"},
        {"missing object path",
         "{\"objects\": [\n"
         "  {\"name\": \"A\", \"components\": [\n"
         "    {\"type\": \"LinkProbe\", \"target\": \"/A/Nowhere\"}\n"
         "  ]}\n"
         "]}\n",
         3, "no object at '/A/Nowhere'"},
        {"missing component on the path",
         "{\"objects\": [\n"
         "  {\"name\": \"A\", \"components\": [\n"
         "    {\"type\": \"LinkProbe\", \"peer\": \"/B\"}\n"
         "  ]},\n"
         "  {\"name\": \"B\"}\n"
         "]}\n",
         3, "/B has no LinkProbe component"},
        {"unknown binding method",
         "{\"objects\": [\n"
         "  {\"name\": \"A\", \"components\": [\n"
         "    {\"type\": \"LinkProbe\", \"onFire\": [{\"call\": \"LinkProbe.Nope\"}]}\n"
         "  ]}\n"
         "]}\n",
         3, "LinkProbe has no operation 'Nope'"},
        {"binding argument of the wrong type",
         "{\"objects\": [\n"
         "  {\"name\": \"A\", \"components\": [\n"
         "    {\"type\": \"LinkProbe\", \"onFire\": [{\"call\": \"LinkProbe.HitWith\", \"arg\": \"x\"}]}\n"
         "  ]}\n"
         "]}\n",
         3, "LinkProbe.HitWith: expected a whole number"},
        {"syntax error",
         "{\"objects\": [\n"
         "  {\"name\": \"A\",\n"
         "   \"layer\": 1 \"tag\": \"T\"}\n"
         "]}\n",
         3, ""},
        {"duplicate key",
         "{\"objects\": [\n"
         "  {\"name\": \"A\",\n"
         "   \"name\": \"B\"}\n"
         "]}\n",
         3, "duplicate key"},
        {"unknown object key",
         "{\"objects\": [\n"
         "  {\"name\": \"A\",\n"
         "   \"colour\": [1, 0, 0]}\n"
         "]}\n",
         3, "unknown object key 'colour'"},
        {"override of a missing prefab child",
         "{\"objects\": [\n"
         "  {\"prefab\": \"EngineFixturePanel\", \"name\": \"P\",\n"
         "   \"set\": {\"Nope#LinkProbe.count\": 1}}\n"
         "]}\n",
         3, "the prefab has no object 'Nope'"},
    };
    // A handle and not a plain pointer: it reads as empty once its object is destroyed. If it
    // still holds after a refused load, the very same World survived, and not a fresh one built
    // under the same name.
    const ObjectRef world(&At("/World"));
    // The number of roots before the first load; a higher count later would mean that a refused
    // file left part of its objects behind.
    const std::size_t roots = engine.Roots().size();
    int index = 0;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // The names run from Bad0.json to Bad10.json, so a logged line can be matched only to the
        // case that caused it.
        const auto file = WriteScene("Bad" + std::to_string(index++) + ".json", k.text);
        // Log and journal are emptied just before the load, so both checks below see only what
        // this file produced.
        log.clear();
        Take();
        EXPECT_FALSE(engine.LoadSceneFile(file));
        const std::string where = file.string() + ":" + std::to_string(k.line) + ": ";
        const bool found = std::any_of(log.begin(), log.end(), [&](const std::string& line) {
            // The place must open the line, which is what rfind with position 0 tests, while the
            // message may stand anywhere after it. Wording around the expected part can change
            // without breaking the case.
            return line.rfind(where, 0) == 0 && line.find(k.message) != std::string::npos;
        });
        EXPECT_TRUE(found) << "expected " << where << "..." << k.message << "\n" << LogText();
        EXPECT_EQ(engine.activeSceneName(), "EngineFixtureScene");
        EXPECT_TRUE(world);
        EXPECT_EQ(engine.Roots().size(), roots);
        EXPECT_TRUE(Take().empty()) << "nothing of a refused file wakes";
        // A frame passes after each refusal, so the checks of the next case also notice anything
        // that goes wrong a moment later, such as World being destroyed at the end of the frame.
        Frames(1);
    }
}

TEST_F(SceneLibraryTest, AbsolutePathsInANewSceneDoNotReachTheSceneItReplaces) {
    // "/World" exists only in the scene on its way out; holding it would read as none a moment later.
    const auto file =
        WriteScene("Stale.json",
                   "{\"objects\": [\n"
                   "  {\"name\": \"A\", \"components\": [{\"type\": \"LinkProbe\", \"target\": \"/World\"}]}\n"
                   "]}\n");
    EXPECT_FALSE(engine.LoadSceneFile(file));
    // The whole path and line are looked for, and the message is the same one given for a path
    // that never existed.
    EXPECT_TRUE(Logged(file.string() + ":2: no object at '/World'")) << LogText();
    EXPECT_EQ(engine.activeSceneName(), "EngineFixtureScene");
}

TEST_F(SceneLibraryTest, AbsolutePathsMayNameObjectsKeptAcrossLoads) {
    GameObject& keeper = engine.CreateObject("Keeper");
    // Has to come before the load: without it the keeper would go with the old scene, and both the
    // path "/Keeper" and the reference held here would lead nowhere.
    engine.DontDestroyOnLoad(keeper);
    const auto file =
        WriteScene("UsesKept.json",
                   "{\"objects\": [\n"
                   "  {\"name\": \"A\", \"components\": [{\"type\": \"LinkProbe\", \"target\": \"/Keeper\"}]}\n"
                   "]}\n");
    ASSERT_TRUE(engine.LoadSceneFile(file)) << LogText();
    // Compares addresses, so the new scene must point to the kept object itself and not to a copy
    // of it.
    EXPECT_EQ(Probe("/A").target.get(), &keeper);
    // The old root is gone, which shows that the scene was really replaced and that the keeper did
    // not survive merely because everything did.
    EXPECT_EQ(engine.FindRoot("World"), nullptr);
}

}  // namespace
}  // namespace quill::test
