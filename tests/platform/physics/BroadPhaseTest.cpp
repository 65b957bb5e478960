// The broad phase keeps static colliders' bounds between frames and searches only the pairs
// that can make a contact; whatever it skips, every contact must still begin once and end once.
#include <algorithm>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/EngineFixture.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

namespace quill::test {

// Counts, per other collider's object, the contacts this object's collider is in.
class ContactLedger : public Component {
public:
    std::map<std::string, int> open;
    int doubleEnters = 0, strayExits = 0;
    void OnTriggerEnter(Collider& other) override {
        if (++open[other.name()] != 1) ++doubleEnters;
    }
    void OnTriggerExit(Collider& other) override {
        if (--open[other.name()] != 0) ++strayExits;
    }
};
QUILL_COMPONENT(ContactLedger)

namespace {

// Axis-aligned shapes only (nothing turned, nothing scaled), so the expected contacts can be
// worked out here by hand.
struct Shape {
    GameObject* object = nullptr;
    Collider* collider = nullptr;
    bool sphere = false;
    bool body = false;  // a rigid body on the object or its parent
    glm::vec3 Centre() const { return object->transform().position() + collider->center(); }
    glm::vec3 Half() const {
        return sphere ? glm::vec3(static_cast<SphereCollider*>(collider)->radius())
                      : static_cast<BoxCollider*>(collider)->size() * 0.5f;
    }
};

bool Overlap(const Shape& a, const Shape& b) {
    if (a.sphere && b.sphere) {
        const float r = a.Half().x + b.Half().x;
        const glm::vec3 d = a.Centre() - b.Centre();
        return glm::dot(d, d) <= r * r;
    }
    if (a.sphere != b.sphere) {
        const Shape& s = a.sphere ? a : b;
        const Shape& box = a.sphere ? b : a;
        const glm::vec3 c = s.Centre();
        const glm::vec3 p = glm::clamp(c, box.Centre() - box.Half(), box.Centre() + box.Half());
        return glm::dot(c - p, c - p) <= s.Half().x * s.Half().x;
    }
    const glm::vec3 d = glm::abs(a.Centre() - b.Centre());
    const glm::vec3 r = a.Half() + b.Half();
    return d.x <= r.x && d.y <= r.y && d.z <= r.z;
}

// The contacts the shapes' ledgers hold open, as (shape, other) pairs.
std::set<std::pair<std::string, std::string>> Heard(const std::vector<Shape>& shapes) {
    std::set<std::pair<std::string, std::string>> pairs;
    for (const Shape& s : shapes)
        for (auto& [other, count] : s.object->GetComponent<ContactLedger>()->open)
            if (count > 0) pairs.insert({s.object->name(), other});
    return pairs;
}

void ExpectEachContactBeganAndEndedOnce(const std::vector<Shape>& shapes) {
    for (const Shape& s : shapes) {
        EXPECT_EQ(s.object->GetComponent<ContactLedger>()->doubleEnters, 0) << s.object->name();
        EXPECT_EQ(s.object->GetComponent<ContactLedger>()->strayExits, 0) << s.object->name();
    }
}

class BroadPhaseTest : public EngineTest {};

TEST_F(BroadPhaseTest, EveryContactBeginsAndEndsOnceWhateverMovesOrChanges) {
    std::mt19937 random(20261223);
    auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); };
    auto chance = [&](double p) { return std::bernoulli_distribution(p)(random); };

    std::vector<Shape> shapes;
    auto add = [&](bool sphere, bool trigger, bool body, bool underParent) {
        const std::string name = "S" + std::to_string(shapes.size());
        GameObject* parent = nullptr;
        if (underParent) {
            parent = &engine.CreateObject(name + "Holder");
            parent->transform().SetPosition({uniform(0, 60), 0, uniform(0, 20)});
            if (body) parent->AddComponent<Rigidbody>();
        }
        GameObject& o = engine.CreateObject(name, parent);
        if (!parent) o.transform().SetPosition({uniform(0, 60), uniform(-1, 1), uniform(0, 20)});
        Shape s;
        s.object = &o;
        s.sphere = sphere;
        s.body = body;
        if (sphere) {
            auto& c = o.AddComponent<SphereCollider>();
            c.SetRadius(uniform(0.3f, 1.5f));
            s.collider = &c;
        } else {
            auto& c = o.AddComponent<BoxCollider>();
            c.SetSize({uniform(0.5f, 3), uniform(0.5f, 3), uniform(0.5f, 3)});
            s.collider = &c;
        }
        s.collider->SetTrigger(trigger);
        if (body && !underParent) o.AddComponent<Rigidbody>();
        o.AddComponent<ContactLedger>();
        shapes.push_back(s);
    };
    // Static triggers and solids of ordinary size, a few very wide or long ones (a ground, a zone),
    // and movers of every kind: trigger and solid, sphere and box, the body on the object or above.
    for (int i = 0; i < 60; ++i) add(chance(0.5), chance(0.6), false, false);
    for (int i = 0; i < 3; ++i) {
        add(false, i != 0, false, false);
        static_cast<BoxCollider*>(shapes.back().collider)->SetSize({80, 1, 6});
    }
    // And a few long along z (a fence, a road), kept apart from the search along z in turn.
    for (int i = 0; i < 2; ++i) {
        add(false, true, false, false);
        static_cast<BoxCollider*>(shapes.back().collider)->SetSize({4, 1, 40});
    }
    for (int i = 0; i < 30; ++i) add(chance(0.5), chance(0.4), true, chance(0.3));

    auto expected = [&] {
        std::set<std::pair<std::string, std::string>> pairs;
        for (std::size_t i = 0; i < shapes.size(); ++i)
            for (std::size_t j = 0; j < shapes.size(); ++j) {
                const Shape &a = shapes[i], &b = shapes[j];
                if (i == j || !a.collider->enabled() || !b.collider->enabled()) continue;
                if (!a.collider->isTrigger() && !b.collider->isTrigger()) continue;
                if (!a.body && !b.body) continue;
                if (Overlap(a, b)) pairs.insert({a.object->name(), b.object->name()});
            }
        return pairs;
    };

    for (int frame = 0; frame < 120; ++frame) {
        for (Shape& s : shapes) {
            GameObject& moved = s.object->parent() ? *s.object->parent() : *s.object;
            glm::vec3 p = moved.transform().position();
            if (s.body) {
                p += glm::vec3(uniform(-1.5f, 1.5f), 0, uniform(-1, 1));
                moved.transform().SetPosition(glm::clamp(p, glm::vec3(-5, -2, -5), glm::vec3(65, 2, 25)));
            } else if (chance(0.02)) {
                // A static collider moved by a script, without a rigid body.
                moved.transform().SetPosition(p + glm::vec3(uniform(-3, 3), 0, uniform(-3, 3)));
            }
            if (!s.body && chance(0.01)) s.collider->SetTrigger(!s.collider->isTrigger());
            if (!s.body && !s.sphere && chance(0.01))
                static_cast<BoxCollider*>(s.collider)->SetSize({uniform(0.5f, 3), uniform(0.5f, 3), uniform(0.5f, 3)});
            if (chance(0.01)) {
                // Switching a collider off ends its contacts without an exit on either side.
                const bool on = !s.collider->enabled();
                s.collider->SetEnabled(on);
                if (!on) {
                    s.object->GetComponent<ContactLedger>()->open.clear();
                    for (Shape& other : shapes)
                        other.object->GetComponent<ContactLedger>()->open.erase(s.object->name());
                }
            }
        }
        Frames(1);
        ASSERT_EQ(Heard(shapes), expected()) << "frame " << frame;
        ASSERT_EQ(engine.physics().ContactCount() * 2, expected().size()) << "frame " << frame;
    }
    ExpectEachContactBeganAndEndedOnce(shapes);
}

// Solid movers crowded into the same few places of the static triggers' grid are searched
// together; each must still hear exactly the contacts of its own shape, whether it shares its
// place with others, stands apart, is larger than a place or lies outside the grid.
TEST_F(BroadPhaseTest, MoversCrowdedTogetherEachFindTheirOwnContacts) {
    std::mt19937 random(20270102);
    auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); };
    std::vector<Shape> triggers, movers;
    // Triggers of 2 m, 3 m apart on a 6 x 6 grid: places are about a trigger wide.
    for (int i = 0; i < 36; ++i) {
        GameObject& o = engine.CreateObject("T" + std::to_string(i));
        o.transform().SetPosition({float(i % 6) * 3.0f, 0, float(i / 6) * 3.0f});
        auto& box = o.AddComponent<BoxCollider>();
        box.SetTrigger(true);
        box.SetSize({2, 2, 2});
        o.AddComponent<ContactLedger>();
        triggers.push_back({&o, &box, false, false});
    }
    struct Crowd {
        glm::vec3 at;
        float spread;  // how far from the crowd's centre its members stand
        float size;    // a member's radius or half size
        int members;
    };
    const std::vector<Crowd> crowds = {
        {{4, 0, 4}, 0.8f, 0.5f, 8},    // many in one place, some touching, some between triggers
        {{4, 0, 4}, 0.0f, 0.3f, 4},    // on one spot together
        {{10, 0, 7}, 1.5f, 0.4f, 6},   // spread over neighbouring places
        {{7, 0, 10}, 0.5f, 3.0f, 3},   // larger than a place
        {{-6, 0, 3}, 1.0f, 0.5f, 3},   // beside the grid
        {{16, 0, 16}, 1.0f, 0.6f, 4},  // at its far corner, partly beyond
    };
    for (const Crowd& crowd : crowds)
        for (int i = 0; i < crowd.members; ++i) {
            const bool sphere = i % 2 == 0;
            GameObject& o = engine.CreateObject("M" + std::to_string(movers.size()));
            o.transform().SetPosition(crowd.at +
                                      glm::vec3(uniform(-1, 1), uniform(-0.2f, 0.2f), uniform(-1, 1)) * crowd.spread);
            Collider* c;
            if (sphere) {
                auto& s = o.AddComponent<SphereCollider>();
                s.SetRadius(crowd.size);
                c = &s;
            } else {
                auto& b = o.AddComponent<BoxCollider>();
                b.SetSize(glm::vec3(crowd.size * 2));
                c = &b;
            }
            o.AddComponent<Rigidbody>();
            o.AddComponent<ContactLedger>();
            movers.push_back({&o, c, sphere, true});
        }
    auto expected = [&] {
        std::set<std::pair<std::string, std::string>> pairs;
        for (const Shape& m : movers)
            for (const Shape& t : triggers)
                if (Overlap(m, t)) pairs.insert({m.object->name(), t.object->name()});
        return pairs;
    };
    // The crowds drift across the grid together, each member a little on its own as well.
    for (int frame = 0; frame < 60; ++frame) {
        std::size_t next = 0;
        for (const Crowd& crowd : crowds) {
            const glm::vec3 drift(uniform(-0.4f, 0.4f), 0, uniform(-0.4f, 0.4f));
            for (int i = 0; i < crowd.members; ++i, ++next) {
                Transform& t = movers[next].object->transform();
                t.SetPosition(t.position() + drift + glm::vec3(uniform(-0.1f, 0.1f), 0, uniform(-0.1f, 0.1f)));
            }
        }
        Frames(1);
        const auto want = expected();
        ASSERT_EQ(Heard(movers), want) << "frame " << frame;
        ASSERT_EQ(engine.physics().ContactCount(), want.size()) << "frame " << frame;
    }
    ExpectEachContactBeganAndEndedOnce(movers);
}

// A static collider keeps its bounds while nothing about it changes; each way it can change after
// standing still for a while must reach the broad phase in the very next frame.
TEST_F(BroadPhaseTest, AStaticThatStoodStillIsSeenAgainWhateverChangesIt) {
    struct Parts {
        GameObject* holder;
        GameObject* other;  // a second holder, 10 m along x, where the mover waits when apart
        GameObject* gate;
        Collider* collider;
        GameObject* mover = nullptr;  // a solid body, still unless a case moves it
    };
    struct Case {
        const char* what;
        bool sphere;
        bool touchingBefore;
        std::function<void(Parts&)> change;
        bool touchingAfter;
    };
    auto far = [](GameObject& o) { o.transform().SetPosition(o.transform().position() + glm::vec3(-20, 0, 0)); };
    const std::vector<Case> cases = {
        {"its holder moves", false, false,
         [](Parts& p) { p.holder->transform().SetPosition(p.other->transform().position()); }, true},
        {"it moves itself", false, false,
         [](Parts& p) {
             p.gate->transform().SetLocalPosition({10, 0, 0});
         },
         true},
        {"its holder moves away", false, true, [&](Parts& p) { far(*p.holder); }, false},
        {"its holder turns a long box", false, false,
         [](Parts& p) {
             static_cast<BoxCollider*>(p.collider)->SetSize({2, 2, 24});
             p.holder->transform().SetLocalEulerAngles({0, 90, 0});
         },
         true},
        {"its holder grows", true, false,
         [](Parts& p) {
             p.holder->transform().SetLocalScale({12, 12, 12});
         },
         true},
        {"it is re-parented without its place", false, false, [](Parts& p) { p.gate->SetParent(p.other, false); },
         true},
        {"its new holder moves after re-parenting", false, true,
         [&](Parts& p) {
             p.gate->SetParent(p.other, true);
             Frames(2);
             far(*p.other);
         },
         false},
        {"its centre changes", false, false,
         [](Parts& p) {
             p.collider->SetCenter({10, 0, 0});
         },
         true},
        {"its box grows", false, false,
         [](Parts& p) {
             static_cast<BoxCollider*>(p.collider)->SetSize({22, 2, 2});
         },
         true},
        {"its sphere grows", true, false, [](Parts& p) { static_cast<SphereCollider*>(p.collider)->SetRadius(10); },
         true},
        {"it stops being a trigger", false, true, [](Parts& p) { p.collider->SetTrigger(false); }, false},
        {"its collider is switched off", false, true, [](Parts& p) { p.collider->SetEnabled(false); }, false},
        {"its object is switched off", false, true, [](Parts& p) { p.gate->SetActive(false); }, false},
        {"its holder is switched off", true, true, [](Parts& p) { p.holder->SetActive(false); }, false},
        {"it comes back after frames switched off", false, true,
         [&](Parts& p) {
             p.holder->SetActive(false);
             Frames(2);
             p.holder->SetActive(true);
         },
         true},
        {"it was moved onto the mover while switched off", false, false,
         [&](Parts& p) {
             p.holder->SetActive(false);
             Frames(2);
             p.holder->transform().SetPosition(p.other->transform().position());
             Frames(2);
             p.holder->SetActive(true);
         },
         true},
        {"its collider was switched off, moved away and on", false, true,
         [&](Parts& p) {
             p.collider->SetEnabled(false);
             Frames(2);
             far(*p.holder);
             p.collider->SetEnabled(true);
         },
         false},
        {"it is destroyed between frames", false, true, [&](Parts& p) { engine.Destroy(*p.gate); }, false},
        {"it is destroyed as the mover reaches it", false, false,
         [&](Parts& p) {
             p.mover->transform().SetPosition(p.holder->transform().position());
             engine.Destroy(*p.gate);
         },
         false},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        const float z = 50.0f * float(i);
        Parts p;
        p.holder = &engine.CreateObject("Holder");
        p.holder->transform().SetPosition({0, 0, z});
        p.other = &engine.CreateObject("Other");
        p.other->transform().SetPosition({10, 0, z});
        p.gate = &engine.CreateObject("Gate", p.holder);
        if (c.sphere) {
            auto& sphere = p.gate->AddComponent<SphereCollider>();
            sphere.SetRadius(1);
            p.collider = &sphere;
        } else {
            auto& box = p.gate->AddComponent<BoxCollider>();
            box.SetSize({2, 2, 2});
            p.collider = &box;
        }
        p.collider->SetTrigger(true);
        // A solid body: only the gate decides whether they touch.
        GameObject& mover = engine.CreateObject("Mover");
        p.mover = &mover;
        mover.transform().SetPosition({c.touchingBefore ? 0.0f : 10.0f, 0, z});
        mover.AddComponent<SphereCollider>().SetRadius(0.5f);
        mover.AddComponent<Rigidbody>();
        auto& heard = mover.AddComponent<ContactLedger>();
        Frames(5);
        ASSERT_EQ(engine.physics().ContactCount(), c.touchingBefore ? 1u : 0u) << c.what;
        c.change(p);
        Frames(1);
        EXPECT_EQ(engine.physics().ContactCount(), c.touchingAfter ? 1u : 0u) << c.what;
        // A contact that begins is heard; one with a collider on its way out never begins.
        if (!c.touchingBefore) {
            EXPECT_EQ(heard.open["Gate"], c.touchingAfter ? 1 : 0) << c.what;
        }
        Frames(2);
        EXPECT_EQ(engine.physics().ContactCount(), c.touchingAfter ? 1u : 0u) << c.what << ", frames later";
        engine.Destroy(*p.holder);
        engine.Destroy(*p.other);
        engine.Destroy(mover);
        Frames(1);
        ASSERT_EQ(engine.physics().ContactCount(), 0u) << c.what;
    }
}

}  // namespace
}  // namespace quill::test
