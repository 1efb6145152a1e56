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
    // A document gives at most this many warnings about its keys, then one line counting the rest,
    // so that a file of many elements cannot make the log grow faster than the file.
    static constexpr std::size_t MaxWarnings = 64;

    // Applies the document to params; answers the warnings, one line each (empty when clean).
    static std::vector<std::string> Apply(std::span<const u8> bytes, AIParams& params);

private:
    enum class Section { None, AI, Game };
    AIParamsReader(AIParams& params, std::vector<std::string>& warnings);
    void Walk(const pugi::xml_node& root);
    void Warn(std::string warning);
    void ReadElement(const pugi::xml_node& element, bool gameParam);
    void ReadKey(const pugi::xml_node& element, const AIParams::Key& key);

    std::vector<AIParams::Key> keys_;
    std::vector<std::string>& warnings_;
    std::size_t unshown_ = 0;
    bool sawSection_ = false;
};
