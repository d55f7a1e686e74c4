/*
 * Tests scene loading, the object tree, component lookup, messages and events. Each SceneTest case
 * makes a Runtime before it creates objects or loads scenes, as GameObject::Create is not handed
 * one. A build scene is a path with a function that fills the scene; Start brings in the first,
 * and RunFrames moves asynchronous loads along. Looking objects up again by name, or through a
 * Ref, shows whether they were made or destroyed. The EventTest cases use Event alone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/RuntimeInitialize.h"

using namespace engine;

namespace {

// Serves the cloning and the message tests: its references show what is remapped, and value shows
// what was copied or received.
struct Holder : BehaviourT<Holder> {
    Ref<GameObject> inner;
    Ref<GameObject> outside;
    int value = 0;
    bool sawSiblingOnAwake = false;
    // The cloned object has a single Holder in its tree, so true there means the lookup found this
    // very component, already attached when Awake ran.
    void Awake() override { sawSiblingOnAwake = gameObject()->GetComponentInChildren<Holder>() != nullptr; }
    // Each reference has to be offered to the map. One that points into the copied tree is
    // switched to its copy, and one that points elsewhere stays; a field left out would go on
    // pointing into the template.
    void RemapReferences(const CloneMap& map) override {
        map.Remap(inner);
        map.Remap(outside);
    }
    void SetValue(int v) { value = v; }
    // Stores the length, so "hello" gives 5 and a test can see that the text arrived whole.
    void Greet(std::string s) { value = int(s.size()); }
    const MethodTable* Methods() const override {
        // Static, so the table is built on the first call and the returned pointer stays valid.
        static MethodTable t = MethodTable().Add("SetValue", &Holder::SetValue).Add("Greet", &Holder::Greet);
        return &t;
    }
};

// Component types for GetComponent's lookups: a chain made with ComponentT, a type derived
// without it, and one reached through an interface.
struct Piece : BehaviourT<Piece> {};
struct GoldPiece : ComponentT<GoldPiece, Piece> {};
struct PlainPiece : Piece {};
struct Shape {
    virtual ~Shape() = default;
};
// Shape is not a component type, so a lookup by Shape has to go through the object's real type.
struct Round : BehaviourT<Round>, Shape {};
struct Other : BehaviourT<Other> {};

}  // namespace

TEST(SceneTest, GetComponentFindsTheFirstOfTheTypeOrOneDerivedFromIt) {
    LogCapture log;
    Runtime rt;
    GameObject* go = GameObject::Create("go");
    auto* other = go->AddComponent<Other>();
    // Added before plain and piece: the order of adding decides which one a lookup for Piece
    // returns.
    auto* gold = go->AddComponent<GoldPiece>();
    auto* plain = go->AddComponent<PlainPiece>();
    auto* round = go->AddComponent<Round>();
    auto* piece = go->AddComponent<Piece>();
    EXPECT_EQ(go->GetComponent<Other>(), other);
    // The exact type Piece is on the object too, but a derived one added earlier wins.
    EXPECT_EQ(go->GetComponent<Piece>(), gold);
    EXPECT_EQ(go->GetComponent<GoldPiece>(), gold);
    EXPECT_EQ(go->GetComponent<PlainPiece>(), plain);
    // Shape is a second base of Round, so its address may differ from the component's; the lookup
    // must return the adjusted pointer.
    EXPECT_EQ(go->GetComponent<Shape>(), static_cast<Shape*>(round));
    EXPECT_EQ(go->GetComponent<Round>(), round);
    // All matches come in the order they were added; other and round are left out.
    EXPECT_EQ(go->GetComponents<Piece>(), (std::vector<Piece*>{gold, plain, piece}));
    EXPECT_EQ(go->GetComponents<GoldPiece>(), (std::vector<GoldPiece*>{gold}));

    GameObject* lone = GameObject::Create("lone");
    lone->AddComponent<Piece>();
    lone->AddComponent<PlainPiece>();
    // Being a Piece is not enough: a lookup for a derived type must not accept its base or a
    // sibling type.
    EXPECT_EQ(lone->GetComponent<GoldPiece>(), nullptr);
    EXPECT_EQ(lone->GetComponent<Other>(), nullptr);
    EXPECT_EQ(lone->GetComponent<Shape>(), nullptr);
    // One destroyed is passed over at once.
    Destroy(gold);
    // With gold gone, the next match in order is plain, and no frame has run in between.
    EXPECT_EQ(go->GetComponent<Piece>(), plain);
    EXPECT_EQ(go->GetComponent<GoldPiece>(), nullptr);
}

TEST(SceneTest, SingleLoadReplacesScenesPersistentObjectsSurvive) {
    LogCapture log;
    Runtime rt;
    // The scene is later loaded as "Main", without folder or extension. The order of registration
    // gives the build index: Main is 0 and Other is 1.
    rt.scenes().AddBuildScene("Scenes/Main.scene", [](Scene&) { GameObject::Create("mainObj"); });
    rt.scenes().AddBuildScene("Scenes/Other.scene", [](Scene&) { GameObject::Create("otherObj"); });
    std::vector<std::string> loaded, unloaded;
    // Hooked up before Start, so the first load is recorded as well.
    rt.scenes().sceneLoaded += [&](Scene& s, LoadSceneMode) { loaded.push_back(s.name()); };
    rt.scenes().sceneUnloaded += [&](Scene& s) { unloaded.push_back(s.name()); };
    rt.Start("Main");
    // Created while Main is active, so without DontDestroyOnLoad it would leave with that scene.
    auto* keep = GameObject::Create("keeper");
    DontDestroyOnLoad(keep);
    ASSERT_NE(GameObject::Find("mainObj"), nullptr);
    // Takes effect before it returns: the checks below run without a frame in between.
    rt.scenes().LoadScene("Other");
    EXPECT_EQ(GameObject::Find("mainObj"), nullptr);
    EXPECT_NE(GameObject::Find("otherObj"), nullptr);
    EXPECT_NE(GameObject::Find("keeper"), nullptr);
    EXPECT_EQ(loaded, (std::vector<std::string>{"Main", "Other"}));
    // "Untitled" is the scene that was there before Start; loading Main replaces it, so it is
    // unloaded first.
    EXPECT_EQ(unloaded, (std::vector<std::string>{"Untitled", "Main"}));
    EXPECT_EQ(rt.scenes().GetActiveScene()->buildIndex(), 1);
}

TEST(SceneTest, AsyncLoadHoldsAtNinetyPercentUntilActivationAllowed) {
    Runtime rt;
    rt.scenes().AddBuildScene("A.scene", [](Scene&) {});
    rt.scenes().AddBuildScene("B.scene", [](Scene&) { GameObject::Create("b"); });
    rt.Start(0);
    auto op = rt.scenes().LoadSceneAsync("B", LoadSceneMode::Additive);
    ASSERT_TRUE(op);
    // Must be cleared before any frame runs, or the load could finish and there would be nothing
    // left to hold.
    op->allowSceneActivation = false;
    rt.RunFrames(5);
    // Five frames do not move the load past 0.9, and the scene's function has not run, so "b" does
    // not exist yet.
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(GameObject::Find("b"), nullptr);
    bool completed = false;
    // Added before activation is allowed, so the callback is in place for the frame that finishes
    // the load.
    op->OnCompleted([&](AsyncOperation&) { completed = true; });
    op->allowSceneActivation = true;
    rt.RunFrames(1);
    EXPECT_TRUE(op->isDone());
    EXPECT_TRUE(completed);
    EXPECT_NE(GameObject::Find("b"), nullptr);
    // An additive load keeps A, so there are two scenes; unloading B below brings the count back
    // to one.
    EXPECT_EQ(rt.scenes().sceneCount(), 2);
    Scene* loaded = rt.scenes().GetSceneByHandle(op->sceneHandle());
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->name(), "B");
    auto un = rt.scenes().UnloadSceneAsync("B");
    ASSERT_TRUE(un);
    rt.RunFrames(1);
    EXPECT_TRUE(un->isDone());
    EXPECT_EQ(rt.scenes().sceneCount(), 1);
    // The operation outlives its scene, so its handle must then resolve to null and not to some
    // other scene.
    EXPECT_EQ(rt.scenes().GetSceneByHandle(op->sceneHandle()), nullptr);
}

TEST(SceneTest, ACancelledLoadNeverComesInAndNoLongerHoldsUpTheQueue) {
    Runtime rt;
    rt.scenes().AddBuildScene("A.scene", [](Scene&) {});
    rt.scenes().AddBuildScene("B.scene", [](Scene&) { GameObject::Create("b"); });
    rt.scenes().AddBuildScene("C.scene", [](Scene&) { GameObject::Create("c"); });
    rt.Start(0);
    auto held = rt.scenes().LoadSceneAsync("B");
    // Keeps B at the head of the queue, so C cannot start its turn.
    held->allowSceneActivation = false;
    auto next = rt.scenes().LoadSceneAsync("C");
    rt.RunFrames(3);
    EXPECT_FALSE(next->isDone());  // waiting behind the held load
    EXPECT_TRUE(rt.scenes().CancelLoad(held));
    // Only the first cancel succeeds; a repeat finds nothing to cancel and returns false.
    EXPECT_FALSE(rt.scenes().CancelLoad(held));
    rt.RunFrames(3);
    EXPECT_TRUE(next->isDone());
    // A cancelled operation does not become done, so code that polls isDone would not see it end.
    EXPECT_FALSE(held->isDone());
    EXPECT_EQ(GameObject::Find("b"), nullptr);
    EXPECT_NE(GameObject::Find("c"), nullptr);
    EXPECT_FALSE(rt.scenes().CancelLoad(next));  // finished: nothing to cancel
}

TEST(SceneTest, UnknownSceneIsAnErrorNotACrash) {
    LogCapture log;
    Runtime rt;
    // An unknown name gives a null operation and one logged error, so callers have to check the
    // result before using it.
    EXPECT_EQ(rt.scenes().LoadSceneAsync("Nowhere"), nullptr);
    EXPECT_EQ(log.Texts(LogLevel::Error).size(), 1u);
}

TEST(SceneTest, InitializeHooksRunAroundTheFirstScene) {
    Runtime rt;
    std::vector<std::string> order;
    // Each hook records whether sceneObj exists when it runs, so a hook at the wrong moment leaves
    // a different word in the list.
    RuntimeInitialize::Register(InitializeStage::BeforeSceneLoad, "test.before", [&] {
        order.push_back(GameObject::Find("sceneObj") ? "before-after-load" : "before");
    });
    RuntimeInitialize::Register(InitializeStage::AfterSceneLoad, "test.after", [&] {
        order.push_back(GameObject::Find("sceneObj") ? "after" : "after-missing");
    });
    rt.scenes().AddBuildScene("S.scene", [](Scene&) { GameObject::Create("sceneObj"); });
    rt.Start(0);
    // Both hooks capture order by reference, so they must be removed before that local goes out of
    // scope.
    RuntimeInitialize::Unregister("test.before");
    RuntimeInitialize::Unregister("test.after");
    EXPECT_EQ(order, (std::vector<std::string>{"before", "after"}));
}

TEST(SceneTest, InstantiateCopiesComponentsChildrenAndInnerReferences) {
    Runtime rt;
    auto* tmpl = GameObject::CreateTemplate("Piece");
    tmpl->SetTag("Animal");
    tmpl->transform().SetLocalScale({2, 2, 1});
    auto* face = GameObject::Create("face", tmpl);
    auto* h = tmpl->AddComponent<Holder>();
    auto* elsewhere = GameObject::Create("elsewhere");
    // One reference inside the template's tree and one outside it, as cloning must treat them
    // differently.
    h->inner = face;
    h->outside = elsewhere;
    h->value = 7;
    EXPECT_FALSE(tmpl->activeInHierarchy());  // templates stay inert

    auto* parent = GameObject::Create("blocks");
    // The copy is placed under an active parent, so its Awake runs, unlike that of the inert
    // template.
    auto* copy = Instantiate(*tmpl, parent);
    auto* ch = copy->GetComponent<Holder>();
    ASSERT_NE(ch, nullptr);
    EXPECT_EQ(copy->name(), "Piece(Clone)");
    EXPECT_EQ(copy->tag(), "Animal");
    EXPECT_EQ(copy->parent(), parent);
    EXPECT_EQ(copy->transform().localScale().x, 2);
    EXPECT_EQ(ch->value, 7);
    ASSERT_EQ(copy->transform().childCount(), 1);
    // Compared with the copy's own child: a plain copy of the field would still name the
    // template's face.
    EXPECT_EQ(ch->inner.get(), copy->transform().GetChild(0)->gameObject());
    EXPECT_EQ(ch->outside.get(), elsewhere);
    EXPECT_TRUE(ch->sawSiblingOnAwake);
    EXPECT_EQ(h->inner.get(), face);  // the template is untouched
}

TEST(SceneTest, SendMessageReachesActiveObjectsWithArguments) {
    LogCapture log;
    Runtime rt;
    auto* go = GameObject::Create("AutoAdSettings");
    auto* h = go->AddComponent<Holder>();
    // ParseLoose turns the text into a value that an int parameter accepts, so SetValue gets the
    // number 42.
    EXPECT_TRUE(go->SendMessage("SetValue", Value::ParseLoose("42")));
    EXPECT_EQ(h->value, 42);
    EXPECT_TRUE(go->SendMessage("Greet", Value("hello")));
    EXPECT_EQ(h->value, 5);
    // False here means that no component on the object has a method of that name.
    EXPECT_FALSE(go->SendMessage("Nope"));
    go->SetActive(false);
    // The method exists, but an inactive object does not receive messages, so value stays 5 from
    // Greet.
    EXPECT_FALSE(go->SendMessage("SetValue", Value(1)));
    EXPECT_EQ(h->value, 5);
}

TEST(SceneTest, HierarchyOrderAndWorldTransforms) {
    Runtime rt;
    auto* p = GameObject::Create("p");
    p->transform().SetLocalPosition({1, 2, 0});
    p->transform().SetLocalEulerZ(90);
    auto* a = GameObject::Create("a", p);
    auto* b = GameObject::Create("b", p);
    // The parent's quarter turn takes (1, 0) to (0, 1); adding its position (1, 2) gives the world
    // position (1, 3).
    a->transform().SetLocalPosition({1, 0, 0});
    EXPECT_NEAR(a->transform().position().x, 1, 1e-5);
    EXPECT_NEAR(a->transform().position().y, 3, 1e-5);
    EXPECT_NEAR(a->transform().eulerZ(), 90, 1e-3);
    b->transform().SetAsFirstSibling();
    EXPECT_EQ(p->transform().GetChild(0)->gameObject(), b);
    Vector3 world{5, -4, 0};
    // Setting a world position has to undo the parent's transform: (5, -4) less (1, 2) is (4, -6),
    // and turning that back by 90 degrees gives the local position (-6, -4).
    b->transform().SetPosition(world);
    EXPECT_TRUE(b->transform().position() == world);
    // Leaving the parent keeps the world position, so y stays 3 and does not fall back to the
    // local 0.
    a->transform().SetParent(nullptr);
    EXPECT_NEAR(a->transform().position().y, 3, 1e-5);
    EXPECT_EQ(p->transform().childCount(), 1);
}

TEST(SceneTest, ChildObjectAtFollowsHierarchyOrderAndIsNullOutsideIt) {
    Runtime rt;
    auto* p = GameObject::Create("p");
    auto* a = GameObject::Create("a", p);
    auto* b = GameObject::Create("b", p);
    // Gives a child to the first child, so that index 2 of p would find it if the lookup went
    // deeper.
    GameObject::Create("grandchild", a);
    EXPECT_EQ(ChildObjectAt(p, 0), a);
    EXPECT_EQ(ChildObjectAt(p, 1), b);
    b->transform().SetAsFirstSibling();
    EXPECT_EQ(ChildObjectAt(p, 0), b);
    EXPECT_EQ(ChildObjectAt(p, 1), a);
    // Direct children only, and nothing past either end or without a parent.
    EXPECT_EQ(ChildObjectAt(p, 2), nullptr);
    EXPECT_EQ(ChildObjectAt(p, -1), nullptr);
    EXPECT_EQ(ChildObjectAt(b, 0), nullptr);
    EXPECT_EQ(ChildObjectAt(nullptr, 0), nullptr);
}

TEST(EventTest, SubscriptionDuringRaiseWaitsForNextRaise) {
    Event<int> e;
    std::vector<std::string> calls;
    // Zero means not subscribed yet, so the handler adds the second one only in the first raise.
    EventToken second = 0;
    e += [&](int) {
        calls.push_back("first");
        if (!second) second = e.Subscribe([&](int) { calls.push_back("second"); });
    };
    e.Invoke(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
    e.Invoke(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "first", "second"}));
    EXPECT_TRUE(e.Unsubscribe(second));
    EXPECT_FALSE(e.Unsubscribe(second));
    e.Invoke(3);
    // One call from the first raise, two from the second and one from the third, after the
    // removal, make four.
    EXPECT_EQ(calls.size(), 4u);
}

TEST(EventTest, ThrowingHandlerStillLetsUnsubscribedEntriesGo) {
    Event<> e;
    int calls = 0;
    // Subscribed first, so its exception ends the raise before counter is reached and calls stays
    // 0.
    auto thrower = e.Subscribe([] { throw std::runtime_error("boom"); });
    auto counter = e.Subscribe([&] { ++calls; });
    EXPECT_THROW(e.Invoke(), std::runtime_error);
    e.Unsubscribe(thrower);
    e.Unsubscribe(counter);
    // Checks that the broken-off raise is not taken to be still running, which could keep removed
    // entries in the list.
    EXPECT_TRUE(e.Empty());
    e.Invoke();
    EXPECT_EQ(calls, 0);
}

TEST(SceneTest, ObjectSwitchingScenesFromItsOwnCallKeepsRunningUntilFrameEnd) {
    // Under the sanitizers this reads freed memory if the old scene is freed at once.
    static std::string seenAfterSwitch;
    // A local class cannot use the test's automatic variables, so the result goes out through a
    // static string.
    struct Switcher : BehaviourT<Switcher> {
        void Update() override {
            // Replaces the scene that owns this object while its own Update is still on the stack;
            // the next line then reads the object again.
            Runtime::Current()->scenes().LoadScene("Two");
            seenAfterSwitch = gameObject()->name();
        }
    };
    Runtime rt;
    rt.scenes().AddBuildScene("One.scene", [](Scene&) { GameObject::Create("switcher")->AddComponent<Switcher>(); });
    rt.scenes().AddBuildScene("Two.scene", [](Scene&) {});
    rt.Start("One");
    // Taken before the switch. It tests false afterwards, which shows that the object is kept for
    // its running call but does not outlast the frame as a live one.
    Ref<GameObject> ref(GameObject::Find("switcher"));
    rt.RunFrames(1);
    EXPECT_EQ(seenAfterSwitch, "switcher");
    EXPECT_FALSE(ref);
    EXPECT_EQ(rt.scenes().GetActiveScene()->name(), "Two");
}
