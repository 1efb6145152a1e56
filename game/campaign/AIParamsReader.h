#pragma once
// Reads params.cfg, an XML document whose AIParam and GameParam elements (at any depth, usually
// under one root) hold the section elements that carry the balance values as attributes. Inside
// AIParam the elements "diplomacy", "summoning", "city" and "battle" are read; inside GameParam
// only "battle" (the fortification bonuses). A key missing from a present element keeps its value;
// a value outside its range is clamped. A document that does not parse changes nothing.
#include "campaign/AIParams.h"

#include <span>
#include <string>
#include <vector>

namespace pugi {
class xml_node;
}

class AIParamsReader {
public:
    // Applies the document to params; answers the warnings, one line each (empty when clean).
    static std::vector<std::string> Apply(std::span<const u8> bytes, AIParams& params);

private:
    enum class Section { None, AI, Game };
    AIParamsReader(AIParams& params, std::vector<std::string>& warnings);
    void Walk(const pugi::xml_node& node, Section section);
    void ReadElement(const pugi::xml_node& element, bool gameParam);
    void ReadKey(const pugi::xml_node& element, const AIParams::Key& key);

    std::vector<AIParams::Key> keys_;
    std::vector<std::string>& warnings_;
    bool sawSection_ = false;
};
