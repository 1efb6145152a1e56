/*
 * Starts the engine once the temporary folder, environment variables and message box responder are
 * in place, and shuts it down before they are undone.
 */
#include "support/ScopedEngine.h"

#include "core/Engine.h"
#include "platform/SystemMessageBox.h"
#include "support/GlTestScreen.h"

namespace testsupport {

// Members are built in declaration order, so folder_ must stay declared before inFolder_, which
// needs its path.
ScopedEngine::ScopedEngine() : inFolder_(folder_.Path()), sound_("ALSOFT_DRIVERS", "null")
{
    if (!GlTestScreen::HasXDisplay())
        driver_.emplace("SDL_VIDEODRIVER", "offscreen");
    Ostrel::SetMessageBoxResponder([](const std::string&, const std::string&) {});
    Ostrel::Engine& engine = Ostrel::Engine::Instance();
    engine.initialised = Ostrel::Engine::Startup() ? 1 : 0;
}

ScopedEngine::~ScopedEngine()
{
    Ostrel::Engine::Shutdown();
    Ostrel::SetMessageBoxResponder({});
}

bool ScopedEngine::Started() const
{
    return Ostrel::Engine::Instance().initialised != 0;
}

} // namespace testsupport
