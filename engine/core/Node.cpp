/*
 * Supplies the empty default hooks and the ownership of children.
 */
#include "core/Node.h"

#include <utility>

namespace Ostrel {

Node::Node(std::string name) : name_(std::move(name)) {}

Node::~Node()
{
    // Deletes directly, whatever the reference count, so a child must have one parent and be added
    // once.
    for (Node* child : children_)
        delete child;
}

void Node::Update(f32) {}
void Node::ApplyTransform() {}
void Node::Render() {}
void Node::Notify(i32) {}

void Node::AddChild(Node* child)
{
    if (child)
        children_.push_back(child);
}

} // namespace Ostrel
