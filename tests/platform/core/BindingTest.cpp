// Bindings: button clicks and animation events that call operations or show and hide
// objects, in order; bindings made in code.
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "platform/EngineFixture.h"
#include "platform/core/ComponentType.h"
#include "platform/media/Animator.h"
#include "platform/ui/Ui.h"

namespace quill::test {

// Loads small scenes from JSON text, fires their bindings by a click or by a playing animation,
// and checks which objects ended up shown and in what order the calls ran. The probe's operation
// notes its label, its argument and whether the panel is showing at that moment, so a single
// journal entry tells on which side of a show or hide binding the call fell. Other tests feed in
// faulty bindings, or add bindings from code, and look at what was logged and what was kept.
class BindProbe : public Component {
public:
    std::string label;
    // The lookups are followed without a null check, so a scene that binds this needs a root named
    // Canvas with a child named Panel.
    void Say(std::string what) {
        Note(fmt::format("{}:{} shown={}", label, what,
                         Engine::Get().FindRoot("Canvas")->FindChild("Panel")->activeInHierarchy()));
    }
    // These names are the ones scene files and AddListener use. An operation left out here cannot
    // be bound, as the "Shout" case below shows.
    static void Declare(TypeBuilder<BindProbe>& d) {
        d.Field("label", &BindProbe::label).Method("Say", &BindProbe::Say);
    }
};
QUILL_COMPONENT(BindProbe)

namespace {

using Entries = std::vector<std::string>;

class BindingTest : public EngineTest {
protected:
    // Doubled braces come out of the formatter as single ones, and only {} takes the objects.
    // ASSERT_TRUE needs a function returning void and leaves just this function, so a test carries
    // on after a failed load.
    void Load(std::string_view objects) {
        ASSERT_TRUE(engine.LoadSceneFile(WriteScene("Bindings.json", fmt::format(R"({{"objects": [{}]}})", objects))))
            << LogText();
    }
    // Looks the panel up afresh on each call and finds it even while it is inactive, which the
    // checks after hiding rely on.
    GameObject& Panel() { return *engine.FindRoot("Canvas")->FindChild("Panel"); }
};

TEST_F(BindingTest, AButtonHidesItsOwnPanelAndItsOtherBindingsRunInOrder) {
    // The button sits inside the panel that its second binding hides, so the third and fourth must
    // still run after the button itself has become inactive.
    Load(R"({"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "BindProbe", "label": "menu"}], "children": [
        {"name": "Panel", "children": [
          {"name": "Close", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Button", "onClick": [
            {"target": "/Canvas", "call": "BindProbe.Say", "arg": "first"},
            {"target": "/Canvas/Panel", "call": "GameObject.SetActive", "arg": false},
            {"target": "/Canvas", "call": "BindProbe.Say", "arg": "second"},
            {"target": "/Canvas/Other", "call": "GameObject.SetActive", "arg": true}]}]}]},
        {"name": "Other", "active": false}]})");
    auto* close = Panel().FindChild("Close")->GetComponent<Button>();
    ASSERT_TRUE(close->Click());
    // The panel's state flips between the two entries, which places the hiding exactly between the
    // first and the third binding.
    EXPECT_EQ(Take(), (Entries{"menu:first shown=true", "menu:second shown=false"}));
    EXPECT_FALSE(Panel().activeSelf());
    EXPECT_TRUE(engine.FindRoot("Canvas")->FindChild("Other")->activeSelf());
    EXPECT_FALSE(close->Click()) << "a hidden button takes no click";
}

TEST_F(BindingTest, AnAnimationEventShowsAnObjectAndACopyShowsItsOwnCopy) {
    // "Box" is named relative to Reward and lies inside it, while "/Canvas/Panel" is a path from
    // the root to an object outside. A copy must therefore get its own box but share the panel.
    Load(R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Panel", "active": false},
        {"name": "Reward", "components": [{"type": "Animator", "defaultState": "Open", "states": [
            {"name": "Open", "length": 0.5, "events": [
              {"time": 0.5, "call": {"target": "Box", "call": "GameObject.SetActive", "arg": true}},
              {"time": 0.5, "call": {"target": "/Canvas/Panel", "call": "GameObject.SetActive", "arg": true}}]}]}],
         "children": [{"name": "Box", "active": false}]}]})");
    GameObject& reward = *engine.FindRoot("Canvas")->FindChild("Reward");
    GameObject& copy = engine.Instantiate(reward, engine.FindRoot("Canvas"));
    // Two frames of 0.25 s end exactly at 0.5 s, the time of both events and the length of the
    // state, so an event on the last instant has to fire.
    Frames(2);
    EXPECT_TRUE(reward.FindChild("Box")->activeSelf());
    EXPECT_TRUE(copy.FindChild("Box")->activeSelf()) << "the copy's event shows the copy's box";
    EXPECT_TRUE(Panel().activeSelf());

    // The binding reads back as the scene file wrote it, its target as a path.
    const FieldInfo* states = TypeOf<Animator>().FindField("states");
    const Value v = states->get(reward.GetComponent<Animator>());
    // The file said "Box"; the binding gives back the full path from the root.
    EXPECT_EQ(ToJson(v)[0]["events"][0]["call"]["target"], "/Canvas/Reward/Box");
    EXPECT_EQ(ToJson(v)[0]["events"][0]["call"]["call"], "GameObject.SetActive");
}

TEST_F(BindingTest, ShowAndHideBindingsNeedATrueOrFalseArgument) {
    // In order: no argument, a number in place of true or false, a target that is not text, a
    // target that names no object, and an operation that GameObject does not offer to bindings.
    const char* cases[] = {
        R"({"call": "GameObject.SetActive"})",
        R"({"call": "GameObject.SetActive", "arg": 1})",
        R"({"call": "GameObject.SetActive", "arg": true, "target": 3})",
        R"({"call": "GameObject.SetActive", "arg": true, "target": "Nowhere"})",
        R"({"call": "GameObject.Destroy", "arg": true})",
    };
    int n = 0;
    for (const char* binding : cases) {
        // Without this, a message from an earlier case could still be in the log when this one is
        // checked.
        log.clear();
        const auto file =
            WriteScene(fmt::format("Bad{}.json", ++n), fmt::format(R"({{"objects": [{{"name": "B", "components": [
                                         {{"type": "Button", "onClick": [{}]}}]}}]}})",
                                                                   binding));
        EXPECT_FALSE(engine.LoadSceneFile(file)) << binding;
        EXPECT_TRUE(Logged(fmt::format("Bad{}.json:2: ", n))) << binding << "\n" << LogText();
    }
}

TEST_F(BindingTest, BindingsMadeInCodeAreKeptLikeSceneBindings) {
    Load(R"({"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "BindProbe", "label": "code"}], "children": [
        {"name": "Panel", "components": [{"type": "Button"}]}]})");
    auto& probe = *engine.FindRoot("Canvas")->GetComponent<BindProbe>();
    auto& button = *Panel().GetComponent<Button>();
    button.AddListener(probe, "Say", std::string("hello"));
    button.AddListener(Binding::SetActive(Panel(), false));
    button.AddListener(probe, "Shout", std::string("lost"));  // not declared: logged, not kept
    button.AddListener(probe, "Say", 3);                      // wrong argument: logged, not kept
    // The two faulty bindings are turned away when they are added, not when the button is clicked.
    ASSERT_EQ(button.onClick.size(), 2u);
    EXPECT_EQ(button.onClick[0].call, "BindProbe.Say");
    // The argument is shown in its JSON form, so the quotes are part of the text.
    EXPECT_EQ(button.onClick[0].ArgText(), "\"hello\"");
    EXPECT_TRUE(Logged("BindProbe.Shout: BindProbe has no operation 'Shout'")) << LogText();
    EXPECT_TRUE(Logged("BindProbe.Say: expected a text")) << LogText();
    button.Click();
    // The call was added before the hiding, so it still sees the panel shown.
    EXPECT_EQ(Take(), (Entries{"code:hello shown=true"}));
    EXPECT_FALSE(Panel().activeSelf());
    button.RemoveAllListeners();
    EXPECT_TRUE(button.onClick.empty());
}

}  // namespace
}  // namespace quill::test
