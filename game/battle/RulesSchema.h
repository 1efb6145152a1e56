#pragma once
#include <string>

namespace Ostrel {
class FilesystemManager;
}

// Loads the rules schema ("test.sch") and the costs file ("schema.cfg") of the file system into
// the cities and armies managers and the battleground templates. False when either file is
// missing or damaged; error then names the file and what is wrong.
bool LoadRulesSchema(Ostrel::FilesystemManager& fileSystem, std::string& error);
