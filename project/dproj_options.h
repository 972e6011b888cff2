#pragma once
// Values of a .dproj (MSBuild) project file for a build configuration and a
// platform. Each setting lives in "DCC_<key>" elements of PropertyGroup
// elements whose Condition names the base, a configuration key ("$(Cfg_2)")
// or a configuration on a platform ("$(Cfg_2_Win64)"); a value that holds
// "$(DCC_<key>)" adds to what it inherits.
#include <string>
#include <string_view>
#include <vector>

#include "project/xml_document.h"

namespace kv {

// Configuration keys: which "$(Cfg_n" is Debug and which is Release, and the
// key captured for the user's own configuration. They outlive one read:
// once exchanged (a project whose Cfg_2 is its Release), they stay exchanged.
struct DprojConfigKeys {
  std::string debugKey = "$(CFG_2";
  std::string releaseKey = "$(CFG_1";
  std::string userConfigKey;  // as written in the file, "$(Cfg_3"; empty until captured
};

enum ConfigSelector : int { kSelectDebug = 0, kSelectRelease = 1, kSelectUser = 2, kSelectUserByName = 3 };

struct GroupValue {
  std::string value;      // with the inherited reference taken out
  bool inherits = false;  // it held "$(DCC_<key>)"
};

class DprojOptions {
 public:
  // Keeps a reference to `root`, which must outlive this object.
  explicit DprojOptions(const XmlElement& root);

  // The first non-empty "DCC_<key>" (exact case, else any case) of the groups
  // whose condition contains `condition` (case-insensitive). With `capture`,
  // groups that test the platform are passed over, and the first candidate
  // group naming a "$(Cfg_n" key gives the user configuration key, which is
  // the condition for the rest of the search.
  GroupValue ReadGroupValue(std::string_view key, std::string condition, bool capture,
                            DprojConfigKeys& keys) const;

  // The effective value of a setting: base, base on the platform, then for
  // the configuration's parents (CfgParent) and the configuration itself the
  // configuration and the configuration on the platform, each adding to
  // what it inherits or replacing it. `userConfigName` serves kSelectUserByName,
  // which captures the user configuration key first.
  std::string ResolveConfigValue(std::string_view key, int selector, std::string_view userConfigName,
                                 bool platform64, DprojConfigKeys& keys) const;

  // Text of the first element of that name that carries a Condition
  // ("Configuration", "Config", "Platform"); empty without one.
  std::string FirstConditionValue(std::string_view elementName) const;
  // Text of the first element of that name ("FrameworkType").
  std::string FirstElementValue(std::string_view elementName) const;

 private:
  struct Group {
    const XmlElement* element;
    std::string condition;       // as written
    std::string upperCondition;
  };
  std::vector<Group> groups_;
  // The configuration key preceded by the keys of the configurations it
  // derives from, the most basic first.
  std::vector<std::string> ConfigLineage(const std::string& configKey) const;
  std::vector<const XmlElement*> elements_;
};

}  // namespace kv
