/*
 * Checks the runtime type objects, the creator registry, reference counting through RefPtr and the
 * ownership of child nodes. Type objects link to their parents, and kind tests and ObjectCast
 * follow those links upwards. The count lives in the object itself, so RefPtrs of different static
 * types share it. Deletions are observed through counters that the destructors of Probe and
 * CountedNode increment.
 */
#include "core/Camera.h"
#include "core/CameraOrtho.h"
#include "core/IObject.h"
#include "core/Node.h"
#include "core/RefPtr.h"
#include "core/SceneManager.h"
#include "core/TypeRegistry.h"

#include <gtest/gtest.h>

namespace Ostrel {
namespace {

// Reports its destruction into a counter owned by the test.
class Probe : public IObject {
    OSTREL_OBJECT_TYPE(Probe, IObject)
    explicit Probe(int* deletions = nullptr) : deletions_(deletions) {}
    ~Probe() override
    {
        if (deletions_)
            ++*deletions_;
    }

private:
    // Not owned, and null when nothing is counted. The counter must outlive the probe, whose
    // destructor writes to it.
    int* deletions_;
};

// Adds nothing but a type of its own, so that a RefPtr<Probe> can hold an object of another
// concrete type.
class DerivedProbe : public Probe {
    OSTREL_OBJECT_TYPE(DerivedProbe, Probe)
    using Probe::Probe;
};

TEST(TypeObjectTest, KindTestsWalkTheParentChain)
{
    const TypeObject* ortho = CameraOrtho::StaticType();
    EXPECT_TRUE(TypeObject::IsKindOf(ortho, Node::StaticType()));
    EXPECT_TRUE(TypeObject::IsKindOf(ortho, Camera::StaticType()));
    EXPECT_TRUE(TypeObject::IsKindOf(ortho, ortho));
    // The walk goes from a type to its parents, so a base is not a kind of its derived type.
    EXPECT_FALSE(TypeObject::IsKindOf(Node::StaticType(), ortho));
    EXPECT_FALSE(TypeObject::IsKindOf(SceneManager::StaticType(), Node::StaticType()));
    // A null type is accepted and is a kind of nothing.
    EXPECT_FALSE(TypeObject::IsKindOf(nullptr, IObject::StaticType()));
    for (const TypeObject* type : {IObject::StaticType(), Node::StaticType(), Camera::StaticType(), ortho,
                                   SceneManager::StaticType()})
        EXPECT_TRUE(TypeObject::IsKindOf(type, IObject::StaticType())) << type->Name();

    EXPECT_EQ(Camera::StaticType()->Parent(), Node::StaticType());
    EXPECT_TRUE(TypeObject::Equals(ortho, CameraOrtho::StaticType()));
    EXPECT_FALSE(TypeObject::Equals(ortho, Camera::StaticType()));
}

TEST(TypeObjectTest, ObjectsAnswerTheirConcreteType)
{
    CameraOrtho camera("ortho", 1.0f);
    const Node& asNode = camera;
    EXPECT_EQ(asNode.GetType(), CameraOrtho::StaticType());
    EXPECT_TRUE(asNode.IsKindOf<Camera>());
    EXPECT_FALSE(Node().IsKindOf<Camera>());

    Node plain;
    // The cast asks the object's concrete type: a plain Node gives null, and a null pointer stays
    // null.
    EXPECT_EQ(ObjectCast<Camera>(&plain), nullptr);
    EXPECT_EQ(ObjectCast<Camera>(&camera), &camera);
    EXPECT_EQ(ObjectCast<Camera>(static_cast<IObject*>(nullptr)), nullptr);
}

TEST(TypeRegistryTest, RegisteringTwiceKeepsOneCreator)
{
    // The registry is shared by the whole process, so this holds only if no earlier test has
    // registered a creator.
    EXPECT_EQ(TypeRegistry::CreatorCount(), 0u);
    EXPECT_EQ(TypeRegistry::Create(Node::StaticType()), nullptr);
    TypeRegistry::Register<Node>();
    TypeRegistry::Register<SceneManager>();
    TypeRegistry::Register<Node>();
    EXPECT_EQ(TypeRegistry::CreatorCount(), 2u);
    // Lookup is by exact type: Camera's parent Node has a creator, but it does not stand in for
    // Camera.
    EXPECT_EQ(TypeRegistry::FindCreator(Camera::StaticType()), nullptr);

    RefPtr<IObject> node = TypeRegistry::Create(Node::StaticType());
    ASSERT_TRUE(node);
    EXPECT_EQ(node->GetType(), Node::StaticType());
    EXPECT_EQ(static_cast<Node*>(node.Get())->Name(), "Node");

    RefPtr<IObject> manager = TypeRegistry::Create(SceneManager::StaticType());
    ASSERT_TRUE(manager);
    EXPECT_EQ(static_cast<SceneManager*>(manager.Get())->Root()->Name(), "theRootNode");
}

TEST(RefPtrTest, LastReleaseDeletesTheObject)
{
    int deletions = 0;
    auto* probe = new Probe(&deletions);
    // A new object starts without a reference; the first RefPtr brings the count to 1.
    EXPECT_EQ(probe->RefCount(), 0);
    {
        RefPtr<Probe> first = probe;
        EXPECT_EQ(probe->RefCount(), 1);
        {
            RefPtr<Probe> second = first;
            RefPtr<IObject> asBase = second;
            // first, second and asBase hold one reference each. The last two go at the end of the
            // inner scope, which leaves 1.
            EXPECT_EQ(probe->RefCount(), 3);
        }
        EXPECT_EQ(probe->RefCount(), 1);
        EXPECT_EQ(deletions, 0);
    }
    EXPECT_EQ(deletions, 1);
}

TEST(RefPtrTest, AssignmentAcquiresBeforeReleasing)
{
    int deletions = 0;
    RefPtr<Probe> held = new Probe(&deletions);
    Probe* object = held.Get();

    // The same pointer, as a raw pointer, a copy of itself or a move of itself, keeps it alive.
    held = object;
    // With the only reference here, releasing first would take the count from 1 to 0 and delete
    // the object before it could be acquired again.
    held = held;
    RefPtr<Probe>& alias = held;
    held = std::move(alias);
    EXPECT_EQ(deletions, 0);
    EXPECT_EQ(object->RefCount(), 1);

    RefPtr<Probe> moved = std::move(held);
    EXPECT_FALSE(held);
    // A move hands the reference over: held becomes null and the count stays at 1.
    EXPECT_EQ(object->RefCount(), 1);

    moved = new DerivedProbe(&deletions);
    // The assignment dropped the last reference to the first probe; the new object reports to the
    // same counter later.
    EXPECT_EQ(deletions, 1);
    EXPECT_TRUE(moved->IsKindOf<DerivedProbe>());
    moved = nullptr;
    EXPECT_EQ(deletions, 2);
}

TEST(RefPtrTest, ReleaseWithoutReferenceDeletes)
{
    int deletions = 0;
    auto* probe = new Probe(&deletions);
    probe->Release(); // count 0 -> -1: below 1
    // probe dangles from here on, so only the counter may be read.
    EXPECT_EQ(deletions, 1);
}

TEST(NodeTest, StartsWithDefaultsAndOwnsItsChildren)
{
    int deletions = 0;
    {
        Node root("root");
        EXPECT_EQ(root.Name(), "root");
        EXPECT_EQ(root.Flag(), 1u);
        for (const NodeTransform* t : {&root.Local(), &root.World()}) {
            EXPECT_EQ(t->position[0], 0.0f);
            EXPECT_EQ(t->scale[2], 1.0f);
            EXPECT_EQ(t->rotation[2], 0.0f);
            // x, y and z are 0 and w is 1, the identity quaternion.
            EXPECT_EQ(t->rotation[3], 1.0f);
        }

        struct CountedNode : Node {
            explicit CountedNode(int* deletions) : deletions(deletions) {}
            ~CountedNode() override { ++*deletions; }
            int* deletions;
        };
        // Children come from new because the parent deletes them; root itself can live on the
        // stack.
        auto* child = new CountedNode(&deletions);
        child->AddChild(new CountedNode(&deletions));
        root.AddChild(child);
        EXPECT_EQ(root.ChildCount(), 1u);
        EXPECT_EQ(root.Child(0), child);
    }
    // root deletes child, and child deletes its own child in turn, which makes 2.
    EXPECT_EQ(deletions, 2);
}

} // namespace
} // namespace Ostrel
