#pragma once
// Scene-graph node: a name, a local and a world transform, and owned children.
#include "core/IObject.h"

#include <string>
#include <vector>

namespace Ostrel {

// Position, scale and rotation quaternion (x, y, z, w).
struct NodeTransform {
    f32 position[3] = {0.0f, 0.0f, 0.0f};
    f32 scale[3] = {1.0f, 1.0f, 1.0f};
    f32 rotation[4] = {0.0f, 0.0f, 0.0f, 1.0f};
};

class Node : public IObject {
    OSTREL_OBJECT_TYPE(Node, IObject)

    explicit Node(std::string name = "Node");
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;
    // Deletes every child.
    ~Node() override;

    // Per-node hooks; all empty here. ApplyTransform is called after the world transform changed:
    // cameras recompute their view from it, the sound listener moves the listener. Render draws
    // the node in the 3D pass.
    virtual void Update(f32 deltaMs);
    virtual void ApplyTransform();
    virtual void Render();
    virtual void Notify(i32 code);

    const std::string& Name() const { return name_; }
    u32 Flag() const { return flag_; }
    void SetFlag(u32 flag) { flag_ = flag; }

    NodeTransform& Local() { return local_; }
    const NodeTransform& Local() const { return local_; }
    NodeTransform& World() { return world_; }
    const NodeTransform& World() const { return world_; }

    // Takes ownership of the child.
    void AddChild(Node* child);
    std::size_t ChildCount() const { return children_.size(); }
    Node* Child(std::size_t index) const { return children_[index]; }

private:
    std::string name_;
    u32 flag_ = 1;
    NodeTransform local_;
    NodeTransform world_;
    std::vector<Node*> children_;
};

} // namespace Ostrel
