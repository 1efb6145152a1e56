/*
 * Opens the OpenAL library and resolves the listed entry points by name, throwing at the first one
 * missing. One process-wide atomic pointer, which owns nothing, tells other code which table to
 * use.
 */
#include "sound/OALFunctionTable.h"

#include <dlfcn.h>

#include <atomic>
#include <stdexcept>

namespace Ostrel {

namespace {

#define OSTREL_OAL_COUNT(name, type) +1
static_assert(0 OSTREL_OAL_ENTRY_POINTS(OSTREL_OAL_COUNT) == 66, "the table holds 66 entry points");
#undef OSTREL_OAL_COUNT

std::atomic<OALFunctionTable*> currentTable{nullptr};

template <class Pointer>
void TakeEntryPoint(void* module, const char* name, Pointer& slot)
{
    // Pointer is deduced from the member, so each address is cast to that entry's own type.
    slot = reinterpret_cast<Pointer>(dlsym(module, name));
    if (!slot)
        throw std::runtime_error(std::string("Failed to retrieve '") + name + "' function address");
}

} // namespace

OALFunctionTable::OALFunctionTable(const std::string& libraryName)
{
    // Kept mapped after the last close: OpenAL Soft leaves per-thread clean-up hooks behind, and
    // leak reports can still name the library.
    module = dlopen(libraryName.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (!module)
        throw std::runtime_error("Unable to open a dynamic library " + libraryName);
    try {
#define OSTREL_OAL_TAKE(name, type) TakeEntryPoint(module, #name, name);
        OSTREL_OAL_ENTRY_POINTS(OSTREL_OAL_TAKE)
#undef OSTREL_OAL_TAKE
    } catch (...) {
        // The destructor does not run when a constructor throws, so the library handle has to be
        // closed here.
        dlclose(module);
        module = nullptr;
        throw;
    }
}

OALFunctionTable::~OALFunctionTable()
{
    // Only this table's own registration is withdrawn; another table made current since then
    // stays.
    if (Current() == this)
        SetCurrent(nullptr);
    if (module)
        dlclose(module);
}

OALFunctionTable* OALFunctionTable::Current()
{
    return currentTable.load();
}

void OALFunctionTable::SetCurrent(OALFunctionTable* table)
{
    currentTable.store(table);
}

} // namespace Ostrel
