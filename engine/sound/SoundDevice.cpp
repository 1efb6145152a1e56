/*
 * Keeps a device registered as observer with at most one channels provider at a time.
 */
#include "sound/SoundDevice.h"

#include <algorithm>

namespace Ostrel {

void SpecialChannelsProvider::AddObserver(SpecialChannelsObserver* observer)
{
    observers_.push_back(observer);
}

void SpecialChannelsProvider::RemoveObserver(SpecialChannelsObserver* observer)
{
    const auto found = std::find(observers_.begin(), observers_.end(), observer);
    if (found != observers_.end())
        observers_.erase(found);
}

SoundDevice::~SoundDevice()
{
    // Leaves the provider's list, which would otherwise keep a dangling pointer.
    SetChannelsProvider(nullptr);
}

void SoundDevice::SetChannelsProvider(SpecialChannelsProvider* provider)
{
    // Removing before adding keeps a single entry when the same provider is set again.
    if (provider_)
        provider_->RemoveObserver(this);
    provider_ = provider;
    if (provider_)
        provider_->AddObserver(this);
}

} // namespace Ostrel
