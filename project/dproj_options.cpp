/*
 * Resolves .dproj settings. The constructor flattens the document and keeps every PropertyGroup
 * that has a Condition, together with an upper-cased copy for case-insensitive matching.
 * ReadGroupValue searches those groups for one DCC_ element. ResolveConfigValue layers the values
 * found for the base, the platform and each configuration of the CfgParent lineage, joining ";"
 * lists wherever a value inherits. The DprojConfigKeys passed by reference carries the captured
 * user configuration key between calls.
 */
#include "project/dproj_options.h"

#include "common/ascii_text.h"


namespace kv {
namespace {

// Two parts of a ";" list joined without gluing their entries together.
std::string JoinValues(const std::string& first, const std::string& second) {
  if (first.empty()) return second;
  if (second.empty()) return first;
  // Example: "a;" with "b" gives "a;b", and "a" with "b" also gives "a;b".
  if (first.back() == ';' || second.front() == ';') return first + second;
  return first + ";" + second;
}

// A more specific value adds to the one before it when it inherits, and
// replaces it otherwise.
std::string Apply(const std::string& inherited, const GroupValue& more) {
  // An empty value that does not inherit counts as absent, so an empty element never wipes out a
  // less specific value.
  if (more.value.empty() && !more.inherits) return inherited;
  return more.inherits ? JoinValues(inherited, more.value) : more.value;
}

}  // namespace

DprojOptions::DprojOptions(const XmlElement& root) : elements_(ElementsInDocumentOrder(root)) {
  for (const XmlElement* element : elements_) {
    if (element->name != "PropertyGroup") continue;
    const std::string* condition = element->Attribute("Condition");
    if (condition == nullptr) continue;
    groups_.push_back({element, *condition, ToUpperAscii(*condition)});
  }
}

GroupValue DprojOptions::ReadGroupValue(std::string_view key, std::string condition, bool capture,
                                        DprojConfigKeys& keys) const {
  const std::string elementName = "DCC_" + std::string(key);
  const std::string upperElementName = ToUpperAscii(elementName);
  std::string upperCondition = ToUpperAscii(condition);
  bool captured = false;
  for (const Group& group : groups_) {
    // The match is a substring test on the upper-cased condition, and an empty condition matches
    // every group.
    if (!upperCondition.empty() && group.upperCondition.find(upperCondition) == std::string::npos)
      continue;
    if (capture) {
      if (group.condition.find("$(Platform") != std::string::npos) continue;
      // Positions found in the upper-cased copy index the original text, because ASCII
      // upper-casing keeps the length.
      std::size_t at = group.upperCondition.find("$(CFG_");
      if (!captured && at != std::string::npos) {
        std::size_t close = group.condition.find(')', at);
        // Only the first key is captured, without its closing parenthesis. For example,
        // "'$(Config)'=='Name' or '$(Cfg_3)'!=''" gives "$(Cfg_3". From then on only groups that
        // mention that key match.
        keys.userConfigKey = group.condition.substr(at, close == std::string::npos ? close : close - at);
        upperCondition = ToUpperAscii(keys.userConfigKey);
        captured = true;
      }
    }
    const XmlElement* found = nullptr;
    for (const XmlElement& child : group.element->children)
      if (child.name == elementName) {
        found = &child;
        break;
      }
    // An exact-case element name wins over one that matches only without case, even when the
    // latter comes first in the group.
    if (found == nullptr)
      for (const XmlElement& child : group.element->children)
        if (ToUpperAscii(child.name) == upperElementName) {
          found = &child;
          break;
        }
    if (found == nullptr) continue;

    GroupValue result;
    result.value = found->text;
    std::size_t reference = result.value.find("$(DCC_");
    if (reference != std::string::npos) {
      std::size_t close = result.value.find(')', reference);
      // Only the first "$(DCC_" reference is removed, with its closing parenthesis. For example,
      // "$(DCC_Define);DEBUG" becomes ";DEBUG", which JoinValues appends without doubling the
      // separator.
      result.value.erase(reference, close == std::string::npos ? close : close + 1 - reference);
      result.inherits = true;
    }
    // A value that is empty after the removal does not end the search, and the next matching group
    // is tried.
    if (!result.value.empty()) return result;
  }
  return {};
}

std::string DprojOptions::ResolveConfigValue(std::string_view key, int selector,
                                             std::string_view userConfigName, bool platform64,
                                             DprojConfigKeys& keys) const {
  const std::string platformSuffix = platform64 ? "_Win64)" : "_Win32)";
  std::string value = ReadGroupValue(key, "$(Base)", false, keys).value;
  // The platform groups read next, e.g. "$(Base_Win64)" for a 64-bit read, add to or replace the
  // base value.
  value = Apply(value, ReadGroupValue(key, "$(Base" + platformSuffix, false, keys));

  std::string configKey;
  std::string nameCondition;
  switch (selector) {
    case kSelectDebug:
      configKey = keys.debugKey;
      nameCondition = "DEBUG";
      break;
    case kSelectRelease:
      configKey = keys.releaseKey;
      nameCondition = "RELEASE";
      break;
    case kSelectUserByName:
      // The key is cleared so that a configuration name matching nothing leaves it empty, and then
      // only the base applies.
      keys.userConfigKey.clear();
      // The name as the condition quotes it ('$(Config)'=='Name'), so that a
      // short name does not match inside other words of a condition.
      if (!userConfigName.empty()) ReadGroupValue(key, "'" + std::string(userConfigName) + "'", true, keys);
      configKey = keys.userConfigKey;
      break;
    default:
      configKey = keys.userConfigKey;
      break;
  }
  // Older project files name the configuration in the condition itself.
  if (!nameCondition.empty()) {
    GroupValue byName = ReadGroupValue(key, nameCondition, false, keys);
    // A value found by name is returned whole, without being layered over the base.
    if (!byName.value.empty()) return byName.value;
  }
  // Without a key the user configuration is unknown: only the base applies.
  if (configKey.empty()) return value;
  for (const std::string& level : ConfigLineage(configKey)) {
    // Each level applies its plain value and then its platform value, e.g. "$(Cfg_2)" then
    // "$(Cfg_2_Win32)", with parents before children.
    value = Apply(value, ReadGroupValue(key, level + ")", false, keys));
    value = Apply(value, ReadGroupValue(key, level + platformSuffix, false, keys));
  }
  return value;
}

std::vector<std::string> DprojOptions::ConfigLineage(const std::string& configKey) const {
  std::vector<std::string> lineage{configKey};
  // A configuration derived from another one ("<CfgParent>Cfg_1</CfgParent>"
  // where Cfg_3 is declared) sees its parent's values first.
  while (lineage.size() < 16) {
    // Each pass looks up the CfgParent of the most basic key found so far, and the lineage stops
    // at 16 entries.
    const std::string upperKey = ToUpperAscii(lineage.front() + ")");
    std::string parent;
    for (const Group& group : groups_) {
      if (group.upperCondition.find(upperKey) == std::string::npos ||
          group.condition.find("$(Platform") != std::string::npos)
        continue;
      // Within a group the last CfgParent wins, and the first group that has one ends the scan.
      for (const XmlElement& child : group.element->children)
        if (child.name == "CfgParent") parent = child.text;
      if (!parent.empty()) break;
    }
    if (parent.empty() || ToUpperAscii(parent) == "BASE") break;
    std::string parentKey = "$(" + parent;
    // Keys are compared without case, so a parent chain that returns to a key already present
    // stops the lineage.
    for (const std::string& known : lineage)
      if (ToUpperAscii(known) == ToUpperAscii(parentKey)) return lineage;  // a loop: stop here
    lineage.insert(lineage.begin(), parentKey);
  }
  return lineage;
}

std::string DprojOptions::FirstConditionValue(std::string_view elementName) const {
  for (const XmlElement* element : elements_)
    if (element->name == elementName && element->Attribute("Condition") != nullptr)
      return element->text;
  return "";
}

std::string DprojOptions::FirstElementValue(std::string_view elementName) const {
  for (const XmlElement* element : elements_)
    if (element->name == elementName) return element->text;
  return "";
}

}  // namespace kv
