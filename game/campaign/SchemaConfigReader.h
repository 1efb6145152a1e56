#pragma once
// The costs file "schema.cfg": XML that overrides the recruitment cost, population and time of
// unit types and gives each its prerequisite buildings (the "units" sections), and overrides the
// cost, time and population of building levels, setting each type's level count on the way (the
// "buildings" sections). Attributes are read by name; a missing one reads as 0.
#include "campaign/BuildingRules.h"

#include <pugixml.hpp>

#include <list>
#include <map>
#include <string>

namespace Ostrel {
class FilesystemManager;
}

class CitiesManager;

class SchemaConfigReader {
public:
    // cities collects the unit prerequisites (AddUnitPrerequisite).
    SchemaConfigReader(Ostrel::FilesystemManager& fileSystem, CitiesManager& cities);

    // Each section reader reads and parses the file by itself; false (with Error) when the file
    // cannot be read or is not a well-formed document, and nothing is changed then. Entries for
    // types or levels the tables lack are skipped with a warning.
    bool ReadUnits(UnitCostMap& unitCosts, std::map<u32, UnitPrerequisites*>& prerequisites,
                   std::list<UnitPrerequisites>& storage);
    bool ReadBuildings(BuildingMap& buildings);
    const std::string& Error() const { return error_; }

    // One level element ("level0".."level2"; any other name changes nothing).
    static void ReadBuildingLevel(BuildingRecord& record, const pugi::xml_node& level);
    // The unit element's own "building" children.
    void ReadUnitPrerequisites(const pugi::xml_node& unit, UnitPrerequisites& record);

    static constexpr const char* FileName = "schema.cfg";

private:
    bool Parse(pugi::xml_document& document);

    Ostrel::FilesystemManager& fileSystem_;
    CitiesManager& cities_;
    std::string error_;
};
