/*
 * Checks a box that carries a value together with its type. Plain values come back only as the
 * type they were put in with, shared pointers as the object's dynamic type or a base of it, and
 * engine objects through weak references. Equality follows the same split: by content for plain
 * values, by object for shared pointers. A failed read throws, while an absent box gives a
 * default.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "assets/operations/BoxedValue.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace assets {
namespace {

// The virtual destructor makes the hierarchy polymorphic, so the real type can be found from a
// Shape pointer.
struct Shape {
    virtual ~Shape() = default;
};
struct Circle : Shape {
    float radius = 2;
};
struct Square : Shape {};
struct Plain {
    int v = 0;
    friend bool operator==(const Plain&, const Plain&) = default;
};
// Known to the type registry only, the way the resource store hands assets out.
struct AssetBase {
    int base = 1;
};
// Neither type has a virtual function, so the link to the base can't be discovered from the
// object; the box has to take it from the registry.
struct AssetLeaf : AssetBase {
    int leaf = 2;
};

TEST(BoxedValueTest, AbsentReadsAsTheDefaultOfAnyType) {
    BoxedValue absent;
    EXPECT_FALSE(absent.HasValue());
    EXPECT_EQ(absent.Type(), nullptr);
    EXPECT_EQ(absent.As<int>(), 0);
    EXPECT_EQ(absent.As<std::shared_ptr<Shape>>(), nullptr);
    EXPECT_FALSE(BoxedValue::From(std::shared_ptr<Shape>()).HasValue());  // a null reference is absent
    EXPECT_TRUE(BoxedValue::From(0).HasValue());                         // a value is present
}

TEST(BoxedValueTest, ValuesReadBackOnlyAsTheirOwnType) {
    BoxedValue five = BoxedValue::From(5);
    EXPECT_EQ(five.Type(), &engine::TypeOf<int>());
    EXPECT_EQ(five.As<int>(), 5);
    // There is no numeric conversion, not even from int to long. A present value of another type
    // throws, unlike an absent box, which reads as the default.
    EXPECT_THROW((void)five.As<long>(), engine::InvalidCastException);
    EXPECT_THROW((void)five.As<std::shared_ptr<int>>(), engine::InvalidCastException);
    EXPECT_FALSE(five.Is<float>());
    EXPECT_EQ(BoxedValue::From(five), five);  // a box is not boxed again
}

TEST(BoxedValueTest, ReferencesReadAsTheirDynamicTypeOrAnyBase) {
    auto circle = std::make_shared<Circle>();
    BoxedValue asShape = BoxedValue::From(std::shared_ptr<Shape>(circle));
    // The pointer was boxed as a Shape, yet the box reports what it points to.
    EXPECT_EQ(asShape.Type(), &engine::TypeOf<Circle>());
    EXPECT_EQ(asShape.As<std::shared_ptr<Circle>>(), circle);  // down to what it is
    EXPECT_EQ(asShape.As<std::shared_ptr<Shape>>(), circle);
    EXPECT_THROW((void)asShape.As<std::shared_ptr<Square>>(), engine::InvalidCastException);
    // A shared object is read through a shared pointer, never as a bare value.
    EXPECT_THROW((void)asShape.As<Circle>(), engine::InvalidCastException);

    BoxedValue asCircle = BoxedValue::From(circle);
    EXPECT_EQ(asCircle.As<std::shared_ptr<Shape>>(), circle);  // up to an unregistered base
    EXPECT_EQ(asShape, asCircle);                               // the same object
    EXPECT_EQ(asShape.Hash(), asCircle.Hash());
}

TEST(BoxedValueTest, ErasedSharedObjectsReadThroughRegisteredBases) {
    engine::TypeRegistry::Register<AssetBase>("Test.AssetBase");
    // Naming AssetBase here records the base link that the read as AssetBase further down relies
    // on.
    engine::TypeRegistry::Register<AssetLeaf, AssetBase>("Test.AssetLeaf");
    auto leaf = std::make_shared<AssetLeaf>();
    BoxedValue box = BoxedValue::FromShared(leaf, engine::TypeOf<AssetLeaf>());
    EXPECT_EQ(box.Type(), &engine::TypeOf<AssetLeaf>());
    EXPECT_EQ(box.As<std::shared_ptr<AssetLeaf>>(), leaf);
    EXPECT_EQ(box.As<std::shared_ptr<AssetBase>>()->base, 1);
    EXPECT_THROW((void)box.As<std::shared_ptr<Plain>>(), engine::InvalidCastException);
}

TEST(BoxedValueTest, SceneObjectsAreHeldWeakly) {
    engine::Runtime rt;
    auto* go = engine::GameObject::Create("piece");
    BoxedValue box = BoxedValue::From(engine::Ref<engine::GameObject>(go));
    EXPECT_EQ(box.Type(), &engine::TypeOf<engine::GameObject>());
    EXPECT_EQ(box.As<engine::Ref<engine::GameObject>>().get(), go);
    EXPECT_EQ(box.As<engine::Ref<engine::Object>>().get(), go);
    engine::Destroy(go);
    // The cast still succeeds after the object is gone and gives a null reference, so callers
    // check the reference and not the box.
    EXPECT_EQ(box.As<engine::Ref<engine::GameObject>>().get(), nullptr);
}

TEST(BoxedValueTest, ValuesCompareAndHashByValue) {
    EXPECT_EQ(BoxedValue::From(std::string("a")), BoxedValue::From(std::string("a")));
    EXPECT_FALSE(BoxedValue::From(std::string("a")) == BoxedValue::From(std::string("b")));
    EXPECT_FALSE(BoxedValue::From(5) == BoxedValue::From(5u));  // same number, other type
    EXPECT_EQ(BoxedValue::From(std::string("a")).Hash(), BoxedValue::From(std::string("a")).Hash());
    EXPECT_EQ(BoxedValue::From(Plain{3}), BoxedValue::From(Plain{3}));
    // Equal boxes have to hash alike to work as keys in hashed containers, even when the type
    // brings no hash.
    EXPECT_EQ(BoxedValue::From(Plain{3}).Hash(), BoxedValue::From(Plain{3}).Hash());  // no std::hash of its own
    EXPECT_EQ(BoxedValue(), BoxedValue());
    // Absent and zero stay distinct, although As<int>() reads 0 from both.
    EXPECT_FALSE(BoxedValue() == BoxedValue::From(0));
}

}  // namespace
}  // namespace assets
