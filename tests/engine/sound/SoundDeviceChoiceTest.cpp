/*
 * Checks how sound devices are listed, rated and picked. SoundDeviceList gets names from OpenAL,
 * opens each device and probes it into a SoundDeviceInfo, and ChooseSoundDevice scores these
 * against a requirement. For the listing tests FakeOpenAL fills the function table, so versions,
 * limits and failures can be set without hardware; its state is static and has to be reset before
 * each test. The last tests load real libraries.
 */
#include "sound/OALFunctionTable.h"
#include "sound/SoundDeviceInfo.h"
#include "sound/SoundSystem.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <stdexcept>
#include <string>

using namespace Ostrel;

namespace {

SoundDeviceInfo Device(const std::string& name, u32 sources, u32 versionClass = 2,
                       std::vector<std::string> extensions = {})
{
    SoundDeviceInfo info;
    info.name = name;
    info.sources = sources;
    info.versionClass = versionClass;
    info.extensions = std::move(extensions);
    return info;
}

// The three numbers weigh surplus sources, version class and matching extensions, so the version
// has no influence here.
std::string ChosenName(const std::vector<SoundDeviceInfo>& devices)
{
    const auto choice = ChooseSoundDevice(devices, EngineSoundRequirement(), 1, 0, 1);
    return choice ? choice->name : "(none)";
}

// A stand-in OpenAL: devices by name with their version, extensions and source limit.
struct FakeDevice {
    // The tests fill these fields by position, so their order matters: {true, 1, 0, {}, 16, true}
    // is a version 1.0 device with 16 sources and a working context.
    bool opens = true;
    int major = 1;
    int minor = 1;
    std::vector<std::string> extensions;
    u32 sources = 256;
    bool context = true;
};

// All state is static because the table holds plain function pointers, and a lambda converts to
// one only if it captures nothing.
struct FakeOpenAL {
    static inline std::string basicNames;
    static inline std::string allNames;
    static inline std::map<std::string, FakeDevice> devices;
    static inline const FakeDevice* current = nullptr;
    static inline u32 generated = 0;
    static inline ALenum error = AL_NO_ERROR;
    static inline int opened = 0;

    static void Reset()
    {
        basicNames.clear();
        allNames.clear();
        devices.clear();
        current = nullptr;
        generated = 0;
        opened = 0;
    }
    // Names joined with zero bytes and ended by an empty name.
    static std::string List(std::initializer_list<const char*> names)
    {
        std::string list;
        for (const char* name : names)
            list.append(name).push_back('\0');
        list.push_back('\0');
        return list;
    }
    // The entry in the map serves as the handle. A map does not move its elements when others are
    // added, so the pointer stays valid until Reset. An unknown name throws.
    static ALCdevice* Handle(const std::string& name)
    {
        return reinterpret_cast<ALCdevice*>(const_cast<FakeDevice*>(&devices.at(name)));
    }

    static void Install(OALFunctionTable& al)
    {
        al.alcIsExtensionPresent = [](ALCdevice* device, const ALCchar* name) -> ALCboolean {
            // A null device asks about the library itself. An empty name string makes its
            // enumeration extension absent, so a test picks the way of listing by the names it
            // fills in.
            if (!device)
                return std::strcmp(name, "ALC_ENUMERATION_EXT") == 0 ? !basicNames.empty() : !allNames.empty();
            const auto& ext = reinterpret_cast<FakeDevice*>(device)->extensions;
            return std::find(ext.begin(), ext.end(), name) != ext.end();
        };
        al.alcGetString = [](ALCdevice*, ALCenum which) -> const ALCchar* {
            return which == ALC_DEVICE_SPECIFIER ? basicNames.c_str() : allNames.c_str();
        };
        al.alcOpenDevice = [](const ALCchar* name) -> ALCdevice* {
            const auto found = devices.find(name);
            if (found == devices.end() || !found->second.opens)
                return nullptr;
            ++opened;
            return Handle(name);
        };
        al.alcCloseDevice = [](ALCdevice*) -> ALCboolean { return ALC_TRUE; };
        al.alcGetIntegerv = [](ALCdevice* device, ALCenum which, ALCsizei, ALCint* out) {
            const auto* d = reinterpret_cast<FakeDevice*>(device);
            *out = which == ALC_MAJOR_VERSION ? d->major : d->minor;
        };
        // The context is the device pointer again, so making it current needs no lookup. Null
        // stands for a device that opens but cannot be used.
        al.alcCreateContext = [](ALCdevice* device, const ALCint*) -> ALCcontext* {
            return reinterpret_cast<FakeDevice*>(device)->context ? reinterpret_cast<ALCcontext*>(device) : nullptr;
        };
        al.alcMakeContextCurrent = [](ALCcontext* context) -> ALCboolean {
            current = reinterpret_cast<const FakeDevice*>(context);
            return ALC_TRUE;
        };
        al.alcDestroyContext = [](ALCcontext*) {};
        al.alGetError = []() -> ALenum {
            const ALenum e = error;
            error = AL_NO_ERROR;
            return e;
        };
        // Needs a current context and hands out one id per call. At the limit it leaves the id
        // alone and sets the error, so with 16 sources the seventeenth call fails, which is how a
        // probe finds the limit.
        al.alGenSources = [](ALsizei, ALuint* id) {
            if (generated < current->sources)
                *id = ++generated;
            else
                error = AL_OUT_OF_MEMORY;
        };
        al.alDeleteSources = [](ALsizei n, const ALuint*) { generated -= static_cast<u32>(n); };
    }
};

class FakeDeviceList : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The static state outlives the fixture object, so devices of an earlier test would
        // otherwise still be listed.
        FakeOpenAL::Reset();
        FakeOpenAL::Install(table);
    }
    OALFunctionTable table;
};

} // namespace

TEST(SoundDeviceChoice, ScoresSurplusSourcesVersionAndExtensions)
{
    SoundDeviceInfo requirement = Device("", 16, 1, {"ALC_EXT_EFX", "EAX2.0"});
    const SoundDeviceInfo device = Device("d", 40, 2, {"ALC_EXT_EFX", "ALC_EXT_CAPTURE"});
    // 40 - 16 = 24 surplus sources give 24 points and ALC_EXT_EFX gives 1. EAX2.0 is required but
    // absent and ALC_EXT_CAPTURE is present but not required, so neither counts.
    EXPECT_EQ(ScoreSoundDevice(device, requirement, 1, 0, 1), 24 + 1);
    // Other weights for the same device: 2 * 24 for sources, 10 * (2 - 1) for the version class
    // and 5 * 1 for the extension.
    EXPECT_EQ(ScoreSoundDevice(device, requirement, 2, 10, 5), 48 + 10 + 5);
    // Shortfalls count against a device, 8 - 16 = -8 and 3 * (0 - 1) = -3, so the differences must
    // be taken as signed numbers.
    EXPECT_EQ(ScoreSoundDevice(Device("few", 8, 0), requirement, 1, 3, 0), -8 - 3);
}

TEST(SoundDeviceChoice, EngineChoiceNeedsMoreThanSixteenSourcesAndKeepsTheFirstOnATie)
{
    struct Case {
        const char* what;
        std::vector<SoundDeviceInfo> devices;
        const char* chosen;
    };
    // A device must exceed the required count, so 16 sources give no choice and 17 do. A later
    // device needs a higher score to replace an earlier one, so the order of the list matters.
    const Case cases[] = {
        {"16 sources is not enough", {Device("a", 16)}, "(none)"},
        {"17 sources is", {Device("a", 16), Device("b", 17)}, "b"},
        {"most sources wins", {Device("a", 32), Device("b", 256), Device("c", 64)}, "b"},
        {"first listed wins a tie", {Device("a", 256), Device("b", 256)}, "a"},
        {"extensions and version do not count without a requirement", {Device("a", 20, 0), Device("b", 19, 2, {"EAX2.0"})}, "a"},
        {"empty list", {}, "(none)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ChosenName(c.devices), c.chosen);
    }
}

TEST(SoundDeviceChoice, NoChoiceOrNamelessChoiceIsAnInvalidArgument)
{
    // The second choice has sources enough and fails only for its empty name. The table is null,
    // so the refusal has to come before the table is used.
    for (const auto& choice : {std::optional<SoundDeviceInfo>(), std::optional<SoundDeviceInfo>(Device("", 64))}) {
        try {
            CreateOALSoundDevice(choice, nullptr);
            FAIL() << "no exception";
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), "Invalid SoundDeviceInfo");
        }
    }
}

TEST(SoundDeviceChoice, VersionClasses)
{
    EXPECT_EQ(SoundVersionClass(1, 1), 2u);
    EXPECT_EQ(SoundVersionClass(1, 0), 1u);
    EXPECT_EQ(SoundVersionClass(0, 9), 0u);
    // The minor number is 0, as in the 1.0 case, so the major number has to be looked at first.
    EXPECT_EQ(SoundVersionClass(2, 0), 2u);
    EXPECT_EQ(SoundVersionClass(0, 0), 0u);
}

TEST_F(FakeDeviceList, ListsEachOpenableDeviceOnceAndProbesIt)
{
    // Main stands in both lists and may appear only once. Refused is named but does not open, so
    // it is left out.
    FakeOpenAL::basicNames = FakeOpenAL::List({"Main", "Refused"});
    FakeOpenAL::allNames = FakeOpenAL::List({"Main", "Headset", "Old"});
    FakeOpenAL::devices["Main"] = {true, 1, 1, {"ALC_EXT_EFX", "EAX2.0", "Unlisted"}, 256, true};
    FakeOpenAL::devices["Refused"] = {false};
    FakeOpenAL::devices["Headset"] = {true, 1, 0, {}, 16, true};
    FakeOpenAL::devices["Old"] = {true, 0, 9, {}, 300, true};

    const SoundDeviceList list(&table);
    const auto& devices = list.Devices();
    ASSERT_EQ(devices.size(), 3u);
    EXPECT_EQ(devices[0].name, "Main");
    EXPECT_EQ(devices[0].versionClass, 2u);
    EXPECT_EQ(devices[0].sources, 256u);
    // The device also reports Unlisted, but the result holds only extensions that the probe asks
    // for by name.
    EXPECT_EQ(devices[0].extensions, (std::vector<std::string>{"ALC_EXT_EFX", "EAX2.0"}));
    EXPECT_EQ(devices[1].name, "Headset");
    EXPECT_EQ(devices[1].versionClass, 1u);
    EXPECT_EQ(devices[1].sources, 16u);
    EXPECT_EQ(devices[2].name, "Old");
    EXPECT_EQ(devices[2].versionClass, 0u);
    EXPECT_EQ(devices[2].sources, 256u) << "the probe stops at 256 sources";
    EXPECT_EQ(FakeOpenAL::generated, 0u) << "probe sources are deleted again";
    EXPECT_EQ(FakeOpenAL::opened, 3 + 3) << "each device is opened once to list it and once to probe it";
}

TEST_F(FakeDeviceList, FailuresThrowTheirTexts)
{
    struct Case {
        const char* what;
        FakeDevice device;
        const char* text;
    };
    const Case cases[] = {
        {"nothing opens", {false}, "There are no sound devices available"},
        {"no context", {true, 1, 1, {}, 256, false}, "Cannot create a context for sound device"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeOpenAL::basicNames = FakeOpenAL::List({"Only"});
        FakeOpenAL::devices["Only"] = c.device;
        try {
            SoundDeviceList list(&table);
            FAIL() << "no exception";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), c.text);
        }
    }
}

TEST(OALFunctionTable, MissingLibraryOrEntryPointThrowsItsText)
{
    try {
        OALFunctionTable table("libno-such-openal.so.9");
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Unable to open a dynamic library libno-such-openal.so.9");
    }
    try {
        // The C math library loads but has no OpenAL functions, so this gets past the first
        // failure to the second. The text names alEnable, the first function that is looked up.
        OALFunctionTable table("libm.so.6");
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Failed to retrieve 'alEnable' function address");
    }
}

TEST(OALFunctionTable, NullBackendListsAndChoosesADevice)
{
    // Must come before the library is loaded, because OpenAL Soft takes its back-end from this
    // variable.
    setenv("ALSOFT_DRIVERS", "null", 1);
    OALFunctionTable table(OpenALLibraryName);
    const SoundDeviceList list(&table);
    ASSERT_FALSE(list.Devices().empty());
    const auto choice = ChooseSoundDevice(list.Devices(), EngineSoundRequirement(), 1, 0, 1);
    ASSERT_TRUE(choice.has_value());
    EXPECT_EQ(choice->sources, 256u);
    EXPECT_EQ(choice->versionClass, 2u);
    EXPECT_NE(std::find(choice->extensions.begin(), choice->extensions.end(), "ALC_EXT_EFX"), choice->extensions.end());
}
