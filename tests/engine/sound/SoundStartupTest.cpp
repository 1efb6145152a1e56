#include "core/Engine.h"
#include "platform/BaseImpl.h"
#include "sound/OALFunctionTable.h"
#include "sound/OALSoundDevice.h"
#include "sound/SoundSystem.h"
#include "sound/SoundSystemOpening.h"
#include "support/SoundTestSupport.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

using namespace Ostrel;

namespace {

// The warning start-up printed, with the sound system it made.
std::string StartAndCaptureWarning(const std::string& library, SoundSystem& system)
{
    ::testing::internal::CaptureStderr();
    system = CreateSoundSystem(library);
    return ::testing::internal::GetCapturedStderr();
}

} // namespace

// OpenAL Soft chooses its back-end when the library is first loaded, so these tests expect a
// process of their own each, as ctest runs them.

TEST(SoundStartup, NoSoundDeviceAtAllLeavesTheGameSilent)
{
    testsupport::ScopedEnvironment drivers("ALSOFT_DRIVERS", "no-such-backend");
    SoundSystem system;
    const std::string warning = StartAndCaptureWarning(OpenALLibraryName, system);
    EXPECT_EQ(system.device, nullptr);
    EXPECT_EQ(system.table, nullptr);
    EXPECT_EQ(system.provider, nullptr);
    EXPECT_NE(warning.find("WARNING (Engine): no sound: There are no sound devices available"), std::string::npos)
        << warning;
    EXPECT_EQ(OALFunctionTable::Current(), nullptr);
    DestroySoundSystem(system);
}

TEST(SoundStartup, MissingLibraryLeavesTheGameSilent)
{
    SoundSystem system;
    const std::string warning = StartAndCaptureWarning("libopenal-missing.so.1", system);
    EXPECT_EQ(system.device, nullptr);
    EXPECT_NE(warning.find("Unable to open a dynamic library libopenal-missing.so.1"), std::string::npos) << warning;
}

TEST(SoundStartup, ChosenDeviceComesWithItsChannelsProvider)
{
    testsupport::ScopedEnvironment drivers("ALSOFT_DRIVERS", "null");
    SoundSystem system = CreateSoundSystem();
    ASSERT_NE(system.device, nullptr);
    EXPECT_EQ(system.device->ChannelsProvider(), system.provider);
    const auto& observers = system.provider->Observers();
    EXPECT_NE(std::find(observers.begin(), observers.end(), system.device), observers.end());
    EXPECT_EQ(OALFunctionTable::Current(), system.table);
    EXPECT_TRUE(system.device->Service().IsServiceRunning());
    EXPECT_GE(system.device->Info().sources, 17u);
    DestroySoundSystem(system);
    EXPECT_EQ(OALFunctionTable::Current(), nullptr);
    EXPECT_EQ(system.device, nullptr);
}

TEST(SoundStartup, OpeningOnAWorkerLogsItsWarningOnceWhenTaken)
{
    ::testing::internal::CaptureStderr();
    SoundSystemOpening opening("libopenal-missing.so.1");
    SoundSystem system = opening.Take();
    const SoundSystem again = opening.Take();
    const std::string warning = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(system.device, nullptr);
    EXPECT_EQ(again.device, nullptr);
    const std::string expected = "WARNING (Engine): no sound: Unable to open a dynamic library libopenal-missing.so.1";
    const std::size_t first = warning.find(expected);
    ASSERT_NE(first, std::string::npos) << warning;
    EXPECT_EQ(warning.find(expected, first + 1), std::string::npos) << warning;
}

TEST(SoundStartup, OpeningNobodyTookIsClosed)
{
    testsupport::ScopedEnvironment drivers("ALSOFT_DRIVERS", "null");
    {
        SoundSystemOpening opening;
    }
    EXPECT_EQ(OALFunctionTable::Current(), nullptr);
}

// The platform factory's sound operations with and without a device, the device opened in place
// or begun early on a worker. OpenAL Soft picks its back-end once per process, so each case is a
// test of its own (ctest runs every test alone).
static void CheckPlatformFactory(const char* backend, bool deviceExpected, bool begunEarly = false)
{
    testsupport::ScopedEnvironment drivers("ALSOFT_DRIVERS", backend);
    Engine engine;
    Detail::BaseCreator creator(&engine);
    Detail::BaseDeleter deleter(&engine);
    if (begunEarly)
        creator.BeginSoundDevice();
    engine.soundDevice = creator.CreateSoundDevice();
    engine.soundAssets = creator.CreateSoundAssets();
    EXPECT_NE(engine.soundAssets, nullptr);
    EXPECT_EQ(engine.soundDevice != nullptr, deviceExpected);
    // The device begun early is the one filed: it was opened on the worker, not here.
    if (const auto* device = dynamic_cast<const OALSoundDevice*>(engine.soundDevice)) {
        EXPECT_EQ(device->OpenedOn() != std::this_thread::get_id(), begunEarly);
    }
    EXPECT_EQ(BaseImpl::Instance()->openAL != nullptr, deviceExpected);
    EXPECT_EQ(BaseImpl::Instance()->specialChannels != nullptr, deviceExpected);
    deleter.DeleteSoundDevice();
    deleter.DeleteSoundAssets();
    EXPECT_EQ(engine.soundDevice, nullptr);
    EXPECT_EQ(engine.soundAssets, nullptr);
    EXPECT_EQ(BaseImpl::Instance()->openAL, nullptr);
    EXPECT_EQ(BaseImpl::Instance()->specialChannels, nullptr);
    BaseImpl::DeleteInstance();
}

TEST(SoundStartup, PlatformFactoryFillsAndClearsTheSoundWords)
{
    CheckPlatformFactory("null", true);
}

TEST(SoundStartup, PlatformFactoryWithoutADeviceGivesNoDevice)
{
    CheckPlatformFactory("no-such-backend", false);
}

TEST(SoundStartup, PlatformFactoryTakesTheDeviceBegunEarly)
{
    CheckPlatformFactory("null", true, true);
}

TEST(SoundStartup, PlatformFactoryBegunEarlyWithoutADeviceGivesNoDevice)
{
    CheckPlatformFactory("no-such-backend", false, true);
}
