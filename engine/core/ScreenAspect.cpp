/*
 * Keeps one replaceable function that answers the aspect ratio, with a constant as fallback.
 */
#include "core/ScreenAspect.h"

#include <utility>

namespace Ostrel {
namespace {

std::function<f32()>& Source()
{
    // Built on first use, so installing a source works even during static initialisation.
    static std::function<f32()> source;
    return source;
}

} // namespace

void SetScreenAspectSource(std::function<f32()> source)
{
    Source() = std::move(source);
}

f32 CurrentScreenAspect()
{
    const std::function<f32()>& source = Source();
    return source ? source() : kDefaultScreenAspect;
}

} // namespace Ostrel
