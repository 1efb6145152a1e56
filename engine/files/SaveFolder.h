#pragma once
// Where the game keeps its settings and saved games: "My Games/VELTRUM Orvantis/" under the
// user's documents folder.
#include <string>

namespace Ostrel {

// The user's documents folder, without a trailing '/': $XDG_DOCUMENTS_DIR when set and not
// empty, else the XDG_DOCUMENTS_DIR entry of ${XDG_CONFIG_HOME:-$HOME/.config}/user-dirs.dirs
// (with $HOME expanded), else $HOME/Documents; empty when none of these can be determined.
std::string DocumentsFolder();

// The save folder with a trailing '/', or empty when no documents folder can be determined.
// With createMissing, missing folders along the way are created; empty when that fails.
std::string SaveFolder(bool createMissing = false);

// Creates path and its missing parents (like mkdir -p); true when it exists as a folder.
bool CreateFolders(const std::string& path);

} // namespace Ostrel
