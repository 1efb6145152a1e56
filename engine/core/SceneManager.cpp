/*
 * Creates the root node with the manager and deletes it, children included, with it.
 */
#include "core/SceneManager.h"

namespace Ostrel {

SceneManager::SceneManager() : root_(new Node("theRootNode")) {}

SceneManager::~SceneManager()
{
    delete root_;
}

} // namespace Ostrel
