#pragma once
// A node tree under one root named "theRootNode". Only its type creator makes one.
#include "core/Node.h"

namespace Ostrel {

class SceneManager : public IObject {
    OSTREL_OBJECT_TYPE(SceneManager, IObject)

    SceneManager();
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;
    ~SceneManager() override;

    Node* Root() const { return root_; }

private:
    Node* root_;
};

} // namespace Ostrel
