#pragma once
// Appearance helpers for drawing tests: a plain coloured appearance, and materials that log
// their Apply and Unapply calls ("apply NAME", "unapply NAME") instead of touching OpenGL.
#include "render/Appearance.h"

#include <string>
#include <utility>
#include <vector>

namespace testsupport {

// An appearance whose material draws untextured geometry in colour (blending only when asked).
inline Ostrel::RefPtr<Ostrel::Appearance> SolidAppearance(Ostrel::Colour colour, bool blend = false)
{
    Ostrel::RefPtr<Ostrel::Appearance> appearance = new Ostrel::Appearance();
    appearance->material = new Ostrel::Material();
    appearance->material->background = colour;
    appearance->material->blend = blend ? 1 : 0;
    return appearance;
}

// Logs instead of applying; over IMaterial it fits any layer, over Material the material slot.
template <class Base>
class Recording : public Base {
    OSTREL_OBJECT_TYPE(Recording, Base)

    Recording(std::string name, std::vector<std::string>& log) : name_(std::move(name)), log_(log) {}
    void Apply() override { log_.push_back("apply " + name_); }
    void Unapply() override { log_.push_back("unapply " + name_); }

private:
    std::string name_;
    std::vector<std::string>& log_;
};

using RecordingLayer = Recording<Ostrel::IMaterial>;
using RecordingMaterial = Recording<Ostrel::Material>;

} // namespace testsupport
