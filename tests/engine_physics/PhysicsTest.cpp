/*
 * Runs game objects through the engine's Box2D layer and checks where bodies end up, which
 * callbacks arrive, what point queries find and when the world may skip a step. Tests build
 * objects with the fixture's helpers, advance with RunFrames, one 0.02 s physics step a frame,
 * then read transforms, bodies and a shared text log. Recorder fills that log, one line per
 * callback; where both sides of a contact write to it, tests sort or count the lines, so the order
 * of the two sides does not matter. Expected positions follow from shape sizes and from gravity of
 * 9.81.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <box2d/box2d.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"

using namespace engine;

namespace {

// Writes "<self> <kind> <other>" for every callback it gets, and notes any callback that
// arrives while Box2D is inside its step.
struct Recorder : BehaviourT<Recorder> {
    // Set by the fixture's Record. Note uses it without a check, so a Recorder needs its log
    // before its first callback.
    std::vector<std::string>* log = nullptr;
    // Optional reaction, run after the line is logged, so an enter is on record even if the
    // reaction hides or destroys either side.
    std::function<void(Recorder&, Collider2D* other)> onEnter;
    // Kept by value so that a test can look at the collision after the callback has returned and
    // the frame is over.
    Collision2D lastEnter;

    void Note(const char* kind, Collider2D* other) {
        std::string line = gameObject()->name() + " " + kind + " " + other->gameObject()->name();
        // Box2D is locked during its step and bodies and fixtures must not be changed then. The
        // suffix makes the line differ from the expected text, so exact comparisons and Count both
        // miss it.
        if (PhysicsWorld::Current().native().IsLocked()) line += " INSIDE-STEP";
        log->push_back(line);
    }
    void OnCollisionEnter2D(const Collision2D& c) override {
        lastEnter = c;
        Note("enter", c.collider);
        if (onEnter) onEnter(*this, c.collider);
    }
    void OnCollisionExit2D(const Collision2D& c) override { Note("exit", c.collider); }
    void OnTriggerEnter2D(Collider2D* other) override {
        Note("trigger-enter", other);
        if (onEnter) onEnter(*this, other);
    }
    void OnTriggerExit2D(Collider2D* other) override { Note("trigger-exit", other); }
};

// Turns its object about z by a fixed angle every physics step, as the bowl is turned.
struct Turner : BehaviourT<Turner> {
    float degreesPerStep = 0;
    Vector2 shiftPerStep;
    void FixedUpdate() override {
        // Writes the transform, not the body, so the physics world has to pick the motion up from
        // there.
        Transform& t = gameObject()->transform();
        t.RotateZ(degreesPerStep);
        // Starts from the current local position, so shifts add up: 50 steps of 0.02 move the
        // object by 1.
        t.SetLocalPosition(t.localPosition() + Vector3(shiftPerStep));
    }
};

// One physics step per frame.
struct PhysicsFixture : ::testing::Test {
    LogCapture capture;
    Runtime rt{RuntimeOptions{.headlessFrameDelta = 0.02f}};
    // Must stay below rt, which it is taken from.
    PhysicsWorld& world = rt.System<PhysicsWorld>();
    std::vector<std::string> log;

    // Without a body type the object gets a collider alone, which acts as static scenery. The
    // position is local to the parent and is set first, so body and collider are added with the
    // object already in place.
    GameObject* Box(const std::string& name, Vector2 pos, Vector2 size, std::optional<RigidbodyType2D> body = {},
                    GameObject* parent = nullptr) {
        GameObject* go = GameObject::Create(name, parent);
        go->transform().SetLocalPosition(pos);
        if (body) go->AddComponent<Rigidbody2D>()->SetBodyType(*body);
        go->AddComponent<BoxCollider2D>()->SetSize(size);
        return go;
    }
    // Adds a new Recorder on each call, so one object can carry several that write to the same
    // log.
    Recorder* Record(GameObject* go) {
        auto* r = go->AddComponent<Recorder>();
        r->log = &log;
        return r;
    }
    // Compares whole lines, so a callback marked INSIDE-STEP does not count as the plain one.
    int Count(const std::string& line) const { return int(std::count(log.begin(), log.end(), line)); }
};

Vector2 Pos(GameObject* go) { return go->transform().position().xy(); }

TEST_F(PhysicsFixture, DroppedBoxLandsOnStaticFloorAndRests) {
    Box("floor", {0, 0}, {20, 1});
    GameObject* box = Box("box", {0.3f, 5}, {1, 1}, RigidbodyType2D::Dynamic);
    auto* rb = box->GetComponent<Rigidbody2D>();
    // 0.4 s of free fall is about 0.8 units, which takes the box from 5 to about 4.2.
    rt.RunFrames(20);
    EXPECT_LT(Pos(box).y, 4.5f);  // falling, the transform follows the body
    rt.RunFrames(130);
    // The floor's top is at 0.5 and half the box is 0.5, so it rests at 1.0. The margin leaves
    // room for the small gap or overlap Box2D allows between resting shapes.
    EXPECT_NEAR(Pos(box).y, 1.0f, 0.03f);
    EXPECT_NEAR(Pos(box).x, 0.3f, 0.01f);
    EXPECT_NEAR(rb->velocity().magnitude(), 0.0f, 0.01f);
    EXPECT_NEAR(Mathf::DeltaAngle(0, box->transform().eulerZ()), 0.0f, 0.5f);
    EXPECT_TRUE(rb->IsSleeping());
    // Exact on purpose: once the body rests, the transform must hold the very same position and
    // not a rounded one.
    EXPECT_EQ(rb->position(), Pos(box));
}

TEST_F(PhysicsFixture, ContactReachesBothSidesAfterTheStepWithTheOtherSide) {
    GameObject* floor = Box("floor", {0, 0}, {20, 1});
    floor->SetTag("Bowl");
    GameObject* box = Box("box", {0, 3}, {1, 1}, RigidbodyType2D::Dynamic);
    Recorder* boxRec = Record(box);
    Recorder* floorRec = Record(floor);
    rt.RunFrames(100);
    // Either side may be told first; sorting makes the comparison independent of that.
    std::sort(log.begin(), log.end());
    EXPECT_EQ(log, (std::vector<std::string>{"box enter floor", "floor enter box"}));

    const Collision2D& seenByBox = boxRec->lastEnter;
    EXPECT_EQ(seenByBox.gameObject(), floor);
    EXPECT_TRUE(seenByBox.CompareTag("Bowl"));
    // The fields with "other" in their name are the receiver's own side; collider, rigidbody and
    // gameObject() are the side it hit. The floor has no Rigidbody2D, hence the null below.
    EXPECT_EQ(seenByBox.otherCollider, box->GetComponent<Collider2D>());
    EXPECT_EQ(seenByBox.rigidbody, nullptr);
    EXPECT_EQ(seenByBox.otherRigidbody, box->GetComponent<Rigidbody2D>());
    // The box falls 2 units before landing, which gives a speed of about sqrt(2 * 9.81 * 2) = 6.3.
    // Relative velocity is the hit side's minus the receiver's, 0 - (-6.3), so it is positive here
    // and negative for the floor.
    EXPECT_GT(seenByBox.relativeVelocity.y, 5.0f);  // the floor rushes up towards the falling box
    ASSERT_GE(seenByBox.contactCount, 1);
    EXPECT_GT(seenByBox.GetContact(0).normal.y, 0.99f);  // away from the floor, towards the box
    EXPECT_NEAR(seenByBox.GetContact(0).point.y, 0.5f, 0.1f);

    // The same contact from the floor's side: the two roles swap, and velocity and normal change
    // sign.
    const Collision2D& seenByFloor = floorRec->lastEnter;
    EXPECT_EQ(seenByFloor.gameObject(), box);
    EXPECT_EQ(seenByFloor.rigidbody, box->GetComponent<Rigidbody2D>());
    EXPECT_LT(seenByFloor.relativeVelocity.y, -5.0f);
    ASSERT_GE(seenByFloor.contactCount, 1);
    EXPECT_LT(seenByFloor.GetContact(0).normal.y, -0.99f);
}

TEST_F(PhysicsFixture, ContactsReachBehavioursOfTheBodysObjectAndOnlyEnabledOnes) {
    Box("floor", {0, 0}, {20, 1});
    GameObject* piece = GameObject::Create("piece");
    piece->transform().SetLocalPosition({0, 3, 0});
    // The body type is left at its default, and the test relies on that being one that falls.
    piece->AddComponent<Rigidbody2D>();
    // The collider sits on a child without a body of its own, so it belongs to the parent's body.
    // Its local (0, 0) is (0, 3) in the world.
    GameObject* shape = Box("shape", {0, 0}, {1, 1}, {}, piece);
    Record(piece);
    Record(shape);
    // A second Recorder on the same object. If a disabled behaviour were called, "piece enter
    // floor" would appear twice.
    Record(piece)->SetEnabled(false);
    rt.RunFrames(100);
    std::sort(log.begin(), log.end());
    // Both the object with the body and the child with the collider are told, each once.
    EXPECT_EQ(log, (std::vector<std::string>{"piece enter floor", "shape enter floor"}));
    EXPECT_EQ(shape->GetComponent<Collider2D>()->attachedRigidbody(), piece->GetComponent<Rigidbody2D>());
}

TEST_F(PhysicsFixture, FirstHandlerCanWithdrawTheContactFromTheOtherSide) {
    struct Case {
        const char* what;
        std::function<void(Recorder& self, Collider2D* other)> act;
        // Enter lines of both sides together: 2 if the second side still hears of the contact, 1
        // if the first handler's action kept it from being told.
        int expectedEnters;
    };
    std::vector<Case> cases = {
        {"does nothing", [](Recorder&, Collider2D*) {}, 2},
        {"hides the other", [](Recorder&, Collider2D* o) { o->gameObject()->SetActive(false); }, 1},
        {"disables both colliders and hides both, as a merge does",
         [](Recorder& s, Collider2D* o) {
             // Here both objects end up hidden, yet one enter is still expected: the one whose
             // handler did the hiding.
             o->SetEnabled(false);
             s.gameObject()->GetComponent<Collider2D>()->SetEnabled(false);
             o->gameObject()->SetActive(false);
             s.gameObject()->SetActive(false);
         },
         1},
        {"destroys the other", [](Recorder&, Collider2D* o) { Destroy(o->gameObject()); }, 1},
        // Switching colliders off ends the contact for the future, not for this delivery.
        {"disables the other's collider", [](Recorder&, Collider2D* o) { o->SetEnabled(false); }, 2},
        {"disables its own collider", [](Recorder& s, Collider2D*) { s.gameObject()->GetComponent<Collider2D>()->SetEnabled(false); }, 2},
        {"disables the other's behaviour", [](Recorder&, Collider2D* o) { o->gameObject()->GetComponent<Recorder>()->SetEnabled(false); }, 1},
    };
    float y = 0;
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        log.clear();
        // Objects of earlier cases are not destroyed, so each case plays 10 units above the last,
        // out of their reach.
        y += 10;
        GameObject* a = Box("a", {-2, y}, {1, 1}, RigidbodyType2D::Dynamic);
        GameObject* b = Box("b", {2, y}, {1, 1}, RigidbodyType2D::Dynamic);
        for (GameObject* go : {a, b}) {
            go->GetComponent<Rigidbody2D>()->SetGravityScale(0);
            // Both sides get the same action, so the result does not depend on which one is told
            // first.
            Record(go)->onEnter = c.act;
        }
        a->GetComponent<Rigidbody2D>()->SetVelocity({5, 0});
        b->GetComponent<Rigidbody2D>()->SetVelocity({-5, 0});
        // The faces start 3 apart and close at 10 units a second, so they meet after 0.3 s, or 15
        // frames.
        rt.RunFrames(60);
        int enters = Count("a enter b") + Count("b enter a");
        EXPECT_EQ(enters, c.expectedEnters);
        // Looks at the exit lines as well, which the count above leaves out.
        for (auto& line : log) EXPECT_EQ(line.find("INSIDE-STEP"), std::string::npos) << line;
    }
}

TEST_F(PhysicsFixture, TriggerReportsEnterAndExitToBothSidesWithoutColliding) {
    GameObject* zone = Box("zone", {0, 0}, {4, 1});
    zone->GetComponent<Collider2D>()->SetIsTrigger(true);
    zone->SetTag("DeadZone");
    GameObject* box = Box("box", {0, 3}, {1, 1}, RigidbodyType2D::Dynamic);
    Record(zone);
    Record(box);
    // After 0.8 s the box has fallen about 3.2 units and is at about -0.2. It overlaps the zone
    // while its y is between -1 and 1, so it has entered but not left.
    rt.RunFrames(40);
    EXPECT_EQ(Count("box trigger-enter zone"), 1);
    EXPECT_EQ(Count("zone trigger-enter box"), 1);
    EXPECT_EQ(Count("box trigger-exit zone"), 0);
    rt.RunFrames(60);
    EXPECT_LT(Pos(box).y, -3.0f);  // fell through
    EXPECT_EQ(Count("box trigger-exit zone"), 1);
    EXPECT_EQ(Count("zone trigger-exit box"), 1);
    // Two enters and two exits and nothing more: a collision callback from either side would add a
    // fifth line.
    EXPECT_EQ(log.size(), 4u);
}

TEST_F(PhysicsFixture, DisabledColliderLeavesItsContactsAndEnabledBeginsNewOnes) {
    GameObject* floor = Box("floor", {0, 0}, {20, 1});
    GameObject* box = Box("box", {0, 1.5f}, {1, 1}, RigidbodyType2D::Dynamic);
    Record(box);
    Record(floor);
    rt.RunFrames(60);
    ASSERT_EQ(Count("box enter floor"), 1);
    log.clear();

    auto* floorCollider = floor->GetComponent<Collider2D>();
    // Done between frames, with the box lying on the floor. The box has to start moving again
    // although nothing pushed it.
    floorCollider->SetEnabled(false);
    rt.RunFrames(10);
    std::sort(log.begin(), log.end());
    EXPECT_EQ(log, (std::vector<std::string>{"box exit floor", "floor exit box"}));
    // Ten steps of falling cover about 0.2 units, from 1.0 to about 0.8.
    EXPECT_LT(Pos(box).y, 0.9f);  // falling where the floor was
    log.clear();

    // The box now overlaps the floor by about 0.2, so this is a new contact that starts with the
    // shapes inside each other.
    floorCollider->SetEnabled(true);
    rt.RunFrames(60);
    std::sort(log.begin(), log.end());
    EXPECT_EQ(log, (std::vector<std::string>{"box enter floor", "floor enter box"}));
    EXPECT_NEAR(Pos(box).y, 1.0f, 0.05f);  // pushed back out
}

TEST_F(PhysicsFixture, BodyWithEveryColliderDisabledStillFalls) {
    GameObject* box = Box("box", {0, 0}, {1, 1}, RigidbodyType2D::Dynamic);
    // Its top is at -0.5, exactly under the box. A collider that still worked would hold the box
    // at 0.
    Box("floor", {0, -1}, {20, 1});
    box->GetComponent<Collider2D>()->SetEnabled(false);
    rt.RunFrames(50);  // one second
    // One second of free fall is half of 9.81, about 4.9 units, far below the floor. A body keeps
    // falling without any shape.
    EXPECT_NEAR(Pos(box).y, -0.5f * 9.81f, 0.3f);
    EXPECT_LT(box->GetComponent<Rigidbody2D>()->velocity().y, -9.0f);
}

TEST_F(PhysicsFixture, HiddenObjectLeavesTheSimulationAndReturnsWhenShown) {
    GameObject* floor = Box("floor", {0, 0}, {20, 1});
    GameObject* box = Box("box", {0, 1.5f}, {1, 1}, RigidbodyType2D::Dynamic);
    Record(box);
    Record(floor);
    rt.RunFrames(60);
    log.clear();

    floor->SetActive(false);
    // No frame has run since the object was hidden, so queries must see the change at once. (5, 0)
    // is inside the floor and well away from the box.
    EXPECT_EQ(world.OverlapPoint({5, 0}), nullptr);
    rt.RunFrames(10);
    EXPECT_EQ(log, (std::vector<std::string>{"box exit floor"}));  // the hidden side hears nothing
    EXPECT_LT(Pos(box).y, 0.9f);
    floor->SetActive(true);
    EXPECT_EQ(world.OverlapPoint({5, 0}), floor->GetComponent<Collider2D>());

    // A hidden body stands still and comes back at rest where its transform is.
    auto* rb = box->GetComponent<Rigidbody2D>();
    // The box was falling when it is hidden here, so the zero velocity checked after it is shown
    // again is a real reset.
    box->SetActive(false);
    // Moved through the transform while out of the simulation; on return the body has to take this
    // position and not its old one.
    box->transform().SetLocalPosition({3, 4, 0});
    rt.RunFrames(20);
    EXPECT_EQ(Pos(box), Vector2(3, 4));
    box->SetActive(true);
    EXPECT_EQ(rb->velocity(), Vector2(0, 0));
    EXPECT_EQ(rb->position(), Vector2(3, 4));
    // Five steps from rest drop it only about 0.06, so it is falling again but still near 4.
    rt.RunFrames(5);
    EXPECT_LT(Pos(box).y, 4.0f);
    EXPECT_GT(Pos(box).y, 3.5f);
}

// A bowl with a bottom and two walls, three convex paths, turned by code every step.
GameObject* MakeBowl(bool withKinematicBody) {
    GameObject* bowl = GameObject::Create("bowl");
    // Either the bowl is a kinematic body with the collider on the same object, or it has no body
    // and the collider sits on a child. In the second case, turning the parent has to carry the
    // child's shape along.
    if (withKinematicBody) bowl->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
    GameObject* shape = withKinematicBody ? bowl : GameObject::Create("bowlShape", bowl);
    auto* poly = shape->AddComponent<PolygonCollider2D>();
    // The bottom's upper edge is at y = 0, so a unit box lies in the bowl at 0.5. The two walls
    // stand on that edge, 0.3 thick, at either end.
    poly->SetPath(0, {{-3, -0.5f}, {3, -0.5f}, {3, 0}, {-3, 0}});
    poly->SetPath(1, {{-3, 0}, {-2.7f, 0}, {-2.7f, 2}, {-3, 2}});
    poly->SetPath(2, {{2.7f, 0}, {3, 0}, {3, 2}, {2.7f, 2}});
    return bowl;
}

TEST_F(PhysicsFixture, BowlTurnedByCodeCarriesWhatRestsOnIt) {
    for (bool kinematic : {true, false}) {
        SCOPED_TRACE(kinematic ? "kinematic body" : "plain colliders");
        GameObject* bowl = MakeBowl(kinematic);
        GameObject* box = Box("box", {0.5f, 0.5f}, {1, 1}, RigidbodyType2D::Dynamic);
        Record(box);
        log.clear();
        // The box starts at its resting height, so one second is enough for it to settle and fall
        // asleep. The turn then has to move a sleeping box.
        rt.RunFrames(50);
        ASSERT_NEAR(Pos(box).y, 0.5f, 0.03f);
        ASSERT_TRUE(box->GetComponent<Rigidbody2D>()->IsSleeping());

        auto* turner = bowl->AddComponent<Turner>();
        turner->degreesPerStep = 0.3f;
        float worst = 0;
        // One frame at a time, so that a slip in the middle of the turn is caught even if the box
        // ends up in the right place.
        for (int i = 0; i < 60; ++i) {
            rt.RunFrames(1);
            // Measured in the bowl's own frame, where a box that is carried along stays at (0.5,
            // 0.5) whatever the angle.
            Vector3 local = bowl->transform().InverseTransformPoint(box->transform().position());
            worst = std::max(worst, std::fabs(local.y - 0.5f));
            worst = std::max(worst, std::fabs(local.x - 0.5f));
        }
        EXPECT_LT(worst, 0.03f);  // stays where it lay, on the bottom, never pushed through
        // 60 steps of 0.3 degrees make 18.
        EXPECT_NEAR(bowl->transform().eulerZ(), 18.0f, 0.01f);
        // DeltaAngle takes the short way round, so the box's angle may be reported in another
        // turn.
        EXPECT_NEAR(Mathf::DeltaAngle(box->transform().eulerZ(), 18.0f), 0.0f, 0.5f);

        // Sliding the bowl sideways drags the box along by friction; a jump would leave it behind.
        turner->degreesPerStep = -0.3f;  // back level, the way the player turns it
        rt.RunFrames(60);
        turner->degreesPerStep = 0;
        rt.RunFrames(30);
        // Read after the bowl is level and still again, so that any creep during the turns is not
        // counted as sliding.
        float startX = Pos(box).x;
        turner->shiftPerStep = {0.02f, 0};
        rt.RunFrames(50);
        turner->shiftPerStep = {};
        EXPECT_NEAR(bowl->transform().position().x, 1.0f, 1e-4f);
        // The bowl moves 1 unit in a second. Friction needs time to bring the box up to speed, so
        // it may lag, but by less than 0.3.
        EXPECT_GT(Pos(box).x - startX, 0.7f);
        // One contact all along: starting to move the bowl is no new landing.
        std::string shape = kinematic ? "bowl" : "bowlShape";
        // The name logged is that of the object holding the collider, so the plain case reports
        // the child and not the bowl.
        EXPECT_EQ(log, (std::vector<std::string>{"box enter " + shape}));

        // The next pass builds in the same place, so these must be gone first; the frame run below
        // lets the removal happen.
        Destroy(bowl);
        Destroy(box);
        rt.RunFrames(1);
    }
}

TEST_F(PhysicsFixture, MirroredPolygonKeepsItsShapeAndCollides) {
    // A right triangle whose right angle is at the origin, pointing to +x, mirrored to -x.
    GameObject* ramp = GameObject::Create("ramp");
    ramp->AddComponent<PolygonCollider2D>()->SetPath(0, {{0, 0}, {2, 0}, {0, 2}});
    // Mirroring reverses the order of the points. The queries that follow run with no frame in
    // between, so the shape has to match the new scale as soon as it is asked for.
    ramp->transform().SetLocalScale({-1, 1, 1});
    EXPECT_NE(world.OverlapPoint({-0.5f, 0.5f}), nullptr);
    EXPECT_EQ(world.OverlapPoint({0.5f, 0.5f}), nullptr);

    // The mirrored slope runs from (0, 2) down to (-2, 0), so it is 1.6 high below this box. The
    // other box, at x = 0.4, is clear of the ramp.
    GameObject* onIt = Box("onIt", {-0.4f, 4}, {0.2f, 0.2f}, RigidbodyType2D::Dynamic);
    GameObject* beside = Box("beside", {0.4f, 4}, {0.2f, 0.2f}, RigidbodyType2D::Dynamic);
    // Keeps the small box from tumbling, so it slides down the slope.
    onIt->GetComponent<Rigidbody2D>()->SetFreezeRotation(true);
    // 1.2 s of free fall is about 7 units, enough to take the box beside the ramp from 4 to about
    // -3.
    rt.RunFrames(60);
    EXPECT_GT(Pos(onIt).y, 0.0f);   // held up by the slope...
    EXPECT_LT(Pos(onIt).x, -0.5f);  // ...which falls away to the left
    EXPECT_LT(Pos(beside).y, -0.5f);  // nothing on that side

    // Flipping a body at run time (negating its x scale) rebuilds its shape.
    GameObject* piece = GameObject::Create("piece");
    piece->transform().SetLocalPosition({10, 10, 0});
    // No gravity, so the piece stays at (10, 10) and the query points keep their meaning.
    piece->AddComponent<Rigidbody2D>()->SetGravityScale(0);
    piece->AddComponent<PolygonCollider2D>()->SetPath(0, {{0, 0}, {2, 0}, {0, 2}});
    rt.RunFrames(1);
    EXPECT_NE(world.OverlapPoint({10.5f, 10.5f}), nullptr);
    piece->transform().SetLocalScale({-1, 1, 1});
    rt.RunFrames(1);
    // (0.5, 0.5) from the piece's origin was inside the triangle; after the flip that spot is
    // empty and (-0.5, 0.5) is filled.
    EXPECT_EQ(world.OverlapPoint({10.5f, 10.5f}), nullptr);
    EXPECT_NE(world.OverlapPoint({9.5f, 10.5f}), nullptr);
}

TEST_F(PhysicsFixture, ScaleAndParentsApplyToShapes) {
    GameObject* parent = GameObject::Create("parent");
    parent->transform().SetLocalPosition({5, 0, 0});
    parent->transform().SetLocalScale({2, 2, 1});
    GameObject* ball = GameObject::Create("ball", parent);
    ball->transform().SetLocalPosition({1, 0, 0});  // world (7, 0)
    auto* circle = ball->AddComponent<CircleCollider2D>();
    circle->SetRadius(0.5f);  // world radius 1
    circle->SetOffset({0, 1});  // world centre (7, 2)
    // The top of the circle is at 2 + 1 = 3, so 2.9 is inside and 3.1 outside.
    EXPECT_TRUE(circle->OverlapPoint({7, 2.9f}));
    EXPECT_FALSE(circle->OverlapPoint({7, 3.1f}));

    // A piece scaled to nothing on spawn has no shape (not a stand-in box), then takes
    // the size it is given.
    GameObject* piece = Box("piece", {-5, 0}, {1, 1}, RigidbodyType2D::Dynamic);
    piece->GetComponent<Rigidbody2D>()->SetGravityScale(0);
    // A box of no size has no area to make a polygon from. The piece must simply not be found, and
    // must get a shape once the scale grows.
    piece->transform().SetLocalScale({0, 0, 0});
    rt.RunFrames(1);
    EXPECT_EQ(world.OverlapPoint({-5, 0}), nullptr);
    piece->transform().SetLocalScale({3, 3, 1});
    rt.RunFrames(1);
    // At scale 3 the half size is 1.5, so an offset of 1.4 is inside and 1.6 outside.
    EXPECT_NE(world.OverlapPoint({-5 + 1.4f, 1.4f}), nullptr);
    EXPECT_EQ(world.OverlapPoint({-5 + 1.6f, 0}), nullptr);
}

TEST_F(PhysicsFixture, ReshapedColliderKeepsItsContacts) {
    Box("floor", {0, 0}, {20, 1});
    GameObject* box = Box("box", {0, 1}, {1, 1}, RigidbodyType2D::Dynamic);
    Record(box);
    rt.RunFrames(30);
    // Scaling gives the collider a new shape while it touches the floor. That must reach the
    // handlers neither as an exit nor as a second enter.
    box->transform().SetLocalScale({1.5f, 1, 1});
    rt.RunFrames(5);
    // Mirrored, a centred box covers the same area, so only the sign of the scale changes.
    box->transform().SetLocalScale({-1.5f, 1, 1});
    rt.RunFrames(5);
    EXPECT_EQ(log, (std::vector<std::string>{"box enter floor"}));
    // 0.7 is within the new half width of 0.75 but outside the old 0.5, so the new shape is the
    // one in use.
    EXPECT_EQ(world.OverlapPoint({0.7f, 1}), box->GetComponent<Collider2D>());
    EXPECT_NEAR(Pos(box).y, 1.0f, 0.03f);
}

TEST_F(PhysicsFixture, MovePositionReachesThePoseInOneStep) {
    for (auto type : {RigidbodyType2D::Kinematic, RigidbodyType2D::Dynamic}) {
        SCOPED_TRACE(type == RigidbodyType2D::Kinematic ? "kinematic" : "dynamic");
        GameObject* go = Box("mover", {0, 0}, {1, 1}, type);
        auto* rb = go->GetComponent<Rigidbody2D>();
        // Drag shows whether the move is exact: a body merely given the right speed would be
        // slowed by a factor of 1 / (1 + 0.02 * 2) and stop near 0.96.
        rb->SetLinearDrag(2);
        rb->MovePosition({1, 0.5f});
        rb->MoveRotation(30);
        rt.RunFrames(1);
        // No tolerance: neither drag nor, for the dynamic body, one step of gravity may shift the
        // end position.
        EXPECT_EQ(Pos(go), Vector2(1, 0.5f));
        EXPECT_NEAR(go->transform().eulerZ(), 30.0f, 1e-3f);
        EXPECT_EQ(rb->velocity(), Vector2(0, 0));  // the move does not linger
        Destroy(go);
        rt.RunFrames(1);
    }
}

TEST_F(PhysicsFixture, ColliderMovedUnderABodyJoinsIt) {
    GameObject* lid = Box("lid", {0, 5}, {2, 0.5f}, RigidbodyType2D::Dynamic);
    lid->GetComponent<Rigidbody2D>()->SetGravityScale(0);
    // No body of its own, so until it is moved under the lid it is separate static scenery.
    GameObject* sensor = Box("sensor", {0, 4}, {0.5f, 0.5f});
    rt.RunFrames(1);
    EXPECT_EQ(sensor->GetComponent<Collider2D>()->attachedRigidbody(), nullptr);
    // The object keeps its place in the world when it changes parent: it is found at height 4
    // below, not at 5 + 4 = 9.
    sensor->transform().SetParent(&lid->transform());
    rt.RunFrames(1);
    EXPECT_EQ(sensor->GetComponent<Collider2D>()->attachedRigidbody(), lid->GetComponent<Rigidbody2D>());
    lid->GetComponent<Rigidbody2D>()->SetVelocity({1, 0});
    rt.RunFrames(50);
    EXPECT_NEAR(Pos(sensor).x, 1.0f, 0.01f);
    EXPECT_EQ(world.OverlapPoint({1, 4}), sensor->GetComponent<Collider2D>());
    // A lone collider counts as a body too, so 1 means that the sensor's own one went away when it
    // joined the lid.
    EXPECT_EQ(world.bodyCount(), 1);
}

TEST_F(PhysicsFixture, PointQueryFindsEnabledCollidersAtThePoint) {
    GameObject* start = Box("start", {0, 0}, {2, 2});
    GameObject* zone = Box("zone", {0.5f, 0}, {2, 2});
    zone->GetComponent<Collider2D>()->SetIsTrigger(true);
    GameObject* hidden = Box("hidden", {0, 0}, {2, 2});
    hidden->SetActive(false);
    GameObject* off = Box("off", {0, 0}, {2, 2});
    off->GetComponent<Collider2D>()->SetEnabled(false);

    // The point lies inside all four squares, so only being hidden or disabled can keep a collider
    // out of the result. Triggers are found like solid colliders.
    auto all = world.OverlapPointAll({0.2f, 0});
    std::vector<std::string> names;
    for (auto* c : all) names.push_back(c->gameObject()->name());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"start", "zone"}));
    // The start covers x from -1 to 1 and the zone from -0.5 to 1.5, so this point and the next
    // each hit just one.
    EXPECT_EQ(world.OverlapPoint({-0.8f, 0}), start->GetComponent<Collider2D>());
    EXPECT_EQ(world.OverlapPoint({1.3f, 0}), zone->GetComponent<Collider2D>());
    EXPECT_EQ(world.OverlapPoint({5, 5}), nullptr);
    EXPECT_TRUE(start->GetComponent<Collider2D>()->OverlapPoint({0.9f, 0.9f}));
    EXPECT_FALSE(start->GetComponent<Collider2D>()->OverlapPoint({1.1f, 0}));
}

TEST_F(PhysicsFixture, DestroyedObjectsAndComponentsLeaveTheWorld) {
    GameObject* floor = Box("floor", {0, 0}, {20, 1});
    GameObject* box = Box("box", {0, 1.5f}, {1, 1}, RigidbodyType2D::Dynamic);
    Record(box);
    rt.RunFrames(60);
    // The floor has no Rigidbody2D but still takes up one body in the world.
    EXPECT_EQ(world.bodyCount(), 2);
    // The box must be asleep here, otherwise the fall below would not show that losing the floor
    // wakes it.
    ASSERT_TRUE(box->GetComponent<Rigidbody2D>()->IsSleeping());

    Destroy(floor);
    rt.RunFrames(1);
    EXPECT_EQ(world.bodyCount(), 1);
    // 0.4 s of falling is about 0.8 units, from 1.0 to about 0.2.
    rt.RunFrames(20);
    EXPECT_LT(Pos(box).y, 0.5f);  // woken and falling
    EXPECT_EQ(Count("box exit floor"), 0);  // a destroyed side reports nothing

    // Only the body goes: the collider stays, static, where the object is.
    Destroy(box->GetComponent<Rigidbody2D>());
    rt.RunFrames(1);
    // Read only after the frame in which the body is removed, since the box is still falling until
    // then.
    float y = Pos(box).y;
    rt.RunFrames(10);
    EXPECT_EQ(Pos(box).y, y);
    EXPECT_EQ(world.OverlapPoint(Pos(box)), box->GetComponent<Collider2D>());
    EXPECT_EQ(box->GetComponent<Collider2D>()->attachedRigidbody(), nullptr);

    Destroy(box);
    rt.RunFrames(1);
    // The collider left without a Rigidbody2D was counted as a body of its own, and it goes with
    // the object.
    EXPECT_EQ(world.bodyCount(), 0);
}

// Box2D contacts whose fixtures belong to the two colliders.
int NativeContacts(PhysicsWorld& world, const Collider2D* a, const Collider2D* b) {
    // A fixture's user data holds the address of its Collider2D, so comparing addresses is enough
    // and neither collider is read.
    auto is = [](b2Fixture* f, const Collider2D* c) {
        return f->GetUserData().pointer == reinterpret_cast<uintptr_t>(c);
    };
    int n = 0;
    // Box2D lists a contact as soon as the enlarged bounds of two fixtures overlap, so pairs that
    // do not touch are counted too.
    for (b2Contact* c = world.native().GetContactList(); c; c = c->GetNext()) {
        b2Fixture* fa = c->GetFixtureA();
        b2Fixture* fb = c->GetFixtureB();
        // Which collider is A and which is B is up to Box2D, so both orders are accepted.
        if ((is(fa, a) && is(fb, b)) || (is(fa, b) && is(fb, a))) ++n;
    }
    return n;
}

TEST_F(PhysicsFixture, WorldAtRestPairsNewShapesAndWakesWhenPushed) {
    Box("floor", {0, 0}, {20, 1});
    GameObject* box = Box("box", {0, 1}, {1, 1}, RigidbodyType2D::Dynamic);
    auto* rb = box->GetComponent<Rigidbody2D>();
    Record(box);
    rt.RunFrames(80);
    ASSERT_TRUE(rb->IsSleeping());
    rt.RunFrames(20);  // nothing awake for a while
    ASSERT_EQ(log, (std::vector<std::string>{"box enter floor"}));

    // A shape added beside the sleeping box: paired at once, yet nothing wakes or touches.
    GameObject* post = Box("post", {1.1f, 1}, {1, 1});  // 0.1 apart: their bounds overlap
    rt.RunFrames(1);
    EXPECT_EQ(NativeContacts(world, post->GetComponent<Collider2D>(), box->GetComponent<Collider2D>()), 1);
    EXPECT_TRUE(rb->IsSleeping());
    const float restX = Pos(box).x;

    // Pushed towards it, the box wakes, slides and stops against it.
    for (int i = 0; i < 10; ++i) {
        // Box2D clears forces after each step, so a lasting push has to be given again every
        // frame.
        rb->AddForce({30, 0});
        rt.RunFrames(1);
    }
    rt.RunFrames(40);
    EXPECT_NEAR(restX, 0.0f, 0.01f);
    // The gap was 0.1, so the box can only move that far.
    EXPECT_NEAR(Pos(box).x, 0.1f, 0.02f);  // against the post's left face at 0.6
    EXPECT_EQ(Count("box enter post"), 1);
}

// Each way of putting a shape beside a sleeping box while nothing is awake. The world skips
// Box2D's step all along, yet pairs the shape within the frame, as that step would have.
TEST_F(PhysicsFixture, WorldAtRestSkipsBox2DsStepButPairsWhatMoved) {
    Box("floor", {0, 0}, {20, 1});
    GameObject* box = Box("box", {0, 1}, {1, 1}, RigidbodyType2D::Dynamic);
    auto* rb = box->GetComponent<Rigidbody2D>();
    rt.RunFrames(80);
    ASSERT_TRUE(rb->IsSleeping());
    rt.RunFrames(1);
    const int64_t steps = world.simulatedSteps();
    rt.RunFrames(20);
    // 20 frames asked for 20 physics steps, and none of them reached Box2D.
    EXPECT_EQ(world.simulatedSteps(), steps);

    const Vector2 beside{1.1f, 1};  // 0.1 apart: their bounds overlap
    struct Case {
        const char* name;
        // Returns null when the case has nothing to set up; the loop then creates the post itself
        // at the moment of the test.
        std::function<GameObject*(PhysicsFixture&)> prepare;  // made away, or hidden, while awake
        std::function<void(GameObject*)> bringBeside;
    };
    const Case cases[] = {
        {"new collider", [](PhysicsFixture&) { return nullptr; }, nullptr},
        {"collider jumped there", [](PhysicsFixture& f) { return f.Box("post", {8, 6}, {1, 1}); },
         [&](GameObject* post) { post->transform().SetLocalPosition(beside); }},
        {"hidden body shown",
         [&](PhysicsFixture& f) {
             // Already at its final place before it is hidden, so being shown is the only thing
             // that can pair it.
             GameObject* post = f.Box("post", beside, {1, 1}, RigidbodyType2D::Static);
             post->SetActive(false);
             return post;
         },
         [](GameObject* post) { post->SetActive(true); }},
        {"body simulated again",
         [&](PhysicsFixture& f) {
             // Same idea: the position never changes, only whether the body takes part in the
             // simulation.
             GameObject* post = f.Box("post", beside, {1, 1}, RigidbodyType2D::Static);
             post->GetComponent<Rigidbody2D>()->SetSimulated(false);
             return post;
         },
         [](GameObject* post) { post->GetComponent<Rigidbody2D>()->SetSimulated(true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* post = c.prepare(*this);
        rt.RunFrames(80);  // the box sleeps again after anything that woke it
        ASSERT_TRUE(rb->IsSleeping());
        rt.RunFrames(1);
        const int64_t before = world.simulatedSteps();
        // bringBeside is empty in the first case, and must not be called there; the null post
        // steers around it.
        if (post) c.bringBeside(post);
        else post = Box("post", beside, {1, 1});
        rt.RunFrames(1);
        // The pair must exist after a single frame, although the unchanged step count below shows
        // that Box2D's own step did not make it.
        EXPECT_EQ(NativeContacts(world, post->GetComponent<Collider2D>(), box->GetComponent<Collider2D>()), 1);
        EXPECT_TRUE(rb->IsSleeping());
        EXPECT_EQ(world.simulatedSteps(), before);
        Destroy(post);
    }

    // A step of another length is simulated: Box2D keeps the ratio to the last one for warm starting.
    rt.RunFrames(80);
    ASSERT_TRUE(rb->IsSleeping());
    const int64_t before = world.simulatedSteps();
    // The last frames ran at 0.02, so the first step of 0.01 is simulated. The second has the same
    // length as the one before and is skipped, hence + 1.
    world.FixedStep(0.01f);
    world.FixedStep(0.01f);
    EXPECT_EQ(world.simulatedSteps(), before + 1);
    // Back to 0.02: again the first step differs in length and is simulated, and the second is
    // skipped.
    rt.RunFrames(2);
    EXPECT_EQ(world.simulatedSteps(), before + 2);

    // A push wakes the box, and the world steps again.
    rb->AddForce({0, 30});
    rt.RunFrames(1);
    EXPECT_EQ(world.simulatedSteps(), before + 3);
}

// Box2D drops the contacts of a body that changes type; they touch again in the next step
// and stay one contact, with no exit and no new enter.
TEST_F(PhysicsFixture, BodyChangingTypeKeepsItsContacts) {
    GameObject* platform = Box("platform", {0, 0}, {20, 1}, RigidbodyType2D::Static);
    GameObject* box = Box("box", {0, 1}, {1, 1}, RigidbodyType2D::Dynamic);
    Record(box);
    rt.RunFrames(80);
    ASSERT_EQ(log, (std::vector<std::string>{"box enter platform"}));
    auto* body = platform->GetComponent<Rigidbody2D>();
    // The platform starts static, so each entry is a real change of type and drops the contacts
    // anew.
    for (RigidbodyType2D type : {RigidbodyType2D::Kinematic, RigidbodyType2D::Static, RigidbodyType2D::Kinematic}) {
        SCOPED_TRACE(int(type));
        body->SetBodyType(type);
        // The first of these steps brings the touch back; the others would show a late exit or
        // enter.
        rt.RunFrames(3);
        EXPECT_EQ(log, (std::vector<std::string>{"box enter platform"}));
        // Exactly one: the old contact must be gone and not listed beside its replacement.
        EXPECT_EQ(NativeContacts(world, platform->GetComponent<Collider2D>(), box->GetComponent<Collider2D>()), 1);
    }
    EXPECT_NEAR(Pos(box).y, 1.0f, 0.03f);
}

TEST_F(PhysicsFixture, HeldPieceWithoutColliderOrGravityFallsWhenDropped) {
    Box("floor", {0, 0}, {20, 1});
    GameObject* piece = Box("piece", {0, 5}, {1, 1}, RigidbodyType2D::Dynamic);
    auto* rb = piece->GetComponent<Rigidbody2D>();
    auto* collider = piece->GetComponent<Collider2D>();
    rb->SetGravityScale(0);
    collider->SetEnabled(false);
    rt.RunFrames(100);  // long enough to fall asleep
    // Goes through the transform while the body sleeps; the body must take the new place over and
    // not put the piece back.
    piece->transform().SetPosition({2, 5, 0});  // moved by the player
    rt.RunFrames(50);
    EXPECT_EQ(Pos(piece), Vector2(2, 5));
    // Neither this nor the change of gravity is a push, yet the sleeping body has to wake. The
    // fall from 5 to 1 then takes about 0.9 s of the 2 s run.
    collider->SetEnabled(true);
    rb->SetGravityScale(1);
    rt.RunFrames(100);
    EXPECT_NEAR(Pos(piece).y, 1.0f, 0.03f);
    EXPECT_NEAR(Pos(piece).x, 2.0f, 0.01f);
}

TEST_F(PhysicsFixture, CopiedTemplateSimulatesWithTheTemplatesSettings) {
    GameObject* tpl = GameObject::CreateTemplate("animal");
    auto* rb = tpl->AddComponent<Rigidbody2D>();
    rb->SetGravityScale(0.5f);
    rb->SetMass(3);
    tpl->AddComponent<PolygonCollider2D>()->SetPath(0, {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0, 0.5f}});
    tpl->SetTag("Animal");
    // The template has a body and a collider as components, but nothing of it may enter the world.
    EXPECT_EQ(world.bodyCount(), 0);

    GameObject* copy = Instantiate(*tpl);
    copy->transform().SetPosition({0, 10, 0});
    // The copy has its body straight away, before a frame has run.
    EXPECT_EQ(world.bodyCount(), 1);
    rt.RunFrames(50);  // one second at half gravity
    // Half gravity for one second: 0.25 * 9.81 is about 2.45 units, so y is about 7.55. Full
    // gravity would give 5.1.
    EXPECT_NEAR(Pos(copy).y, 10 - 0.25f * 9.81f, 0.2f);
    EXPECT_FLOAT_EQ(copy->GetComponent<Rigidbody2D>()->mass(), 3.0f);
    EXPECT_EQ(copy->GetComponent<PolygonCollider2D>()->pathCount(), 1);
    EXPECT_EQ(tpl->transform().position(), Vector3(0, 0, 0));
}

TEST(PolygonPaths, ConvexPathsAreTakenAndOthersRefused) {
    LogCapture capture;
    Runtime rt;
    GameObject* go = GameObject::Create("piece");
    auto* poly = go->AddComponent<PolygonCollider2D>();

    // Sixteen sides: more than Box2D takes in one piece, split into fans.
    std::vector<Vector2> circle;
    // Points 22.5 degrees apart on a circle of radius 2.
    for (int i = 0; i < 16; ++i) {
        float a = float(i) * 2 * Mathf::PI / 16;
        circle.push_back({2 * std::cos(a), 2 * std::sin(a)});
    }
    EXPECT_TRUE(poly->SetPath(0, circle));
    // The middles of the sides are 2 * cos(11.25 degrees), about 1.96, from the centre and the
    // corners 2. So 1.8 is inside and 2.05 outside in every direction, and a gap between the
    // pieces would show.
    for (float a = 0; a < 6.28f; a += 0.3f) {
        EXPECT_TRUE(poly->OverlapPoint({1.8f * std::cos(a), 1.8f * std::sin(a)})) << a;
        EXPECT_FALSE(poly->OverlapPoint({2.05f * std::cos(a), 2.05f * std::sin(a)})) << a;
    }

    struct Case {
        const char* what;
        std::vector<Vector2> path;
    };
    // The notch turns the other way at one corner. The star turns the same way at every corner but
    // goes round twice, so checking turns alone would let it pass. The flat path has no area.
    std::vector<Case> refused = {
        {"notched", {{0, 0}, {2, 0}, {1, 0.5f}, {2, 2}, {0, 2}}},
        {"star", {{0, 3}, {1.8f, -2.4f}, {-2.9f, 0.9f}, {2.9f, 0.9f}, {-1.8f, -2.4f}}},
        {"flat", {{0, 0}, {1, 0}, {2, 0}}},
    };
    for (auto& c : refused) {
        SCOPED_TRACE(c.what);
        // Cleared for each path, so the count below is the errors of this one call.
        capture.Clear();
        EXPECT_FALSE(poly->SetPath(1, c.path));
        EXPECT_EQ(capture.Texts(LogLevel::Error).size(), 1u);
    }
    // The refused paths left nothing behind: the circle is still the only path, and index 1 is
    // still free.
    EXPECT_EQ(poly->pathCount(), 1);
    // Clockwise and with collinear points is still convex.
    EXPECT_TRUE(poly->SetPath(1, {{5, 0}, {5, 1}, {6, 1}, {6, 0.5f}, {6, 0}}));
    // Far outside the circle of radius 2, so only the new path can contain this point.
    EXPECT_TRUE(poly->OverlapPoint({5.5f, 0.5f}));
}

}  // namespace
