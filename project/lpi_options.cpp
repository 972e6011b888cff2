/*
 * Reads a Lazarus .lpi through the XML options loader and reduces one build mode to fpc options.
 * The Child, Path and ValueOf helpers pass null through every step, so a missing element anywhere
 * yields an empty value instead of an error. ReadLazarusProjectFile first checks the root, then
 * takes the main unit by position in Units and collects the required packages. It then picks a
 * mode: the caller's name, else the active mode from the .lpi or .lps, else the default one.
 * Finally it converts that mode's CompilerOptions element.
 */
#include "project/lpi_options.h"

#include <filesystem>

#include "common/ascii_text.h"
#include "project/xml_options_file.h"

namespace kv {
namespace {

// Returns the first child of that name; a null parent gives null, so lookups can be chained
// without checks.
const XmlElement* Child(const XmlElement* parent, std::string_view name) {
  if (parent == nullptr) return nullptr;
  for (const XmlElement& child : parent->children)
    if (child.name == name) return &child;
  return nullptr;
}

// Once a step is missing, every later step stays null; an empty name list returns `from` itself.
const XmlElement* Path(const XmlElement* from, std::initializer_list<std::string_view> names) {
  for (std::string_view name : names) from = Child(from, name);
  return from;
}

// A missing element and a missing Value attribute both give "".
std::string ValueOf(const XmlElement* element) {
  if (element == nullptr) return {};
  const std::string* value = element->Attribute("Value");
  return value != nullptr ? *value : std::string();
}

// "true" and "TRUE" count as well; a missing value is false.
bool IsTrue(const XmlElement* element) { return EqualsIgnoringAsciiCase(ValueOf(element), "True"); }

// Numbered lists come as <Item1>, <Item2> (older files, with Count) or as
// repeated <Item> (newer files); both in document order.
std::vector<const XmlElement*> Items(const XmlElement* list, std::string_view prefix) {
  std::vector<const XmlElement*> items;
  if (list == nullptr) return items;
  for (const XmlElement& child : list->children) {
    // With prefix "Unit", "Unit3" and a bare "Unit" (an empty rest counts as all digits) are kept,
    // while "UnitX" and "Units" are not.
    if (!child.name.starts_with(prefix)) continue;
    std::string_view rest = std::string_view(child.name).substr(prefix.size());
    bool digits = true;
    for (char c : rest) digits = digits && c >= '0' && c <= '9';
    if (digits) items.push_back(&child);
  }
  return items;
}

LazarusCompilerOptions CompilerOptionsOf(const XmlElement* options) {
  LazarusCompilerOptions o;
  o.targetFilename = ValueOf(Path(options, {"Target", "Filename"}));
  const XmlElement* paths = Child(options, "SearchPaths");
  o.otherUnitFiles = ValueOf(Child(paths, "OtherUnitFiles"));
  o.includeFiles = ValueOf(Child(paths, "IncludeFiles"));
  o.unitOutputDirectory = ValueOf(Child(paths, "UnitOutputDirectory"));
  const XmlElement* syntax = Path(options, {"Parsing", "SyntaxOptions"});
  o.syntaxMode = ValueOf(Child(syntax, "SyntaxMode"));
  // A missing or empty SyntaxMode falls back here.
  if (o.syntaxMode.empty()) o.syntaxMode = "ObjFPC";
  struct Flag {
    const char* element;
    const char* option;
  };
  // The order of this list fixes the order of the options in switchOptions.
  for (const Flag& f : {Flag{"IncludeAssertionCode", "-Sa"}, Flag{"CStyleOperator", "-Sc"},
                        Flag{"AllowLabel", "-Sg"}, Flag{"CPPInline", "-Si"}, Flag{"CStyleMacros", "-Sm"},
                        Flag{"UseAnsiStrings", "-Sh"}}) {
    if (IsTrue(Child(syntax, f.element))) o.switchOptions.push_back(f.option);
  }
  // The same element also feeds -Sa above.
  o.assertions = IsTrue(Child(syntax, "IncludeAssertionCode"));
  const XmlElement* checks = Path(options, {"CodeGeneration", "Checks"});
  o.rangeChecks = IsTrue(Child(checks, "RangeChecks"));
  o.overflowChecks = IsTrue(Child(checks, "OverflowChecks"));
  o.ioChecks = IsTrue(Child(checks, "IOChecks"));
  // Check options follow the syntax options; StackChecks only adds -Ct and has no flag field of
  // its own.
  if (o.rangeChecks) o.switchOptions.push_back("-Cr");
  if (o.overflowChecks) o.switchOptions.push_back("-Co");
  if (o.ioChecks) o.switchOptions.push_back("-Ci");
  if (IsTrue(Child(checks, "StackChecks"))) o.switchOptions.push_back("-Ct");
  // For example `-dFOO "-Fu/a b"` becomes "-dFOO" and "-Fu/a b".
  o.customOptions = SplitOptionWords(ValueOf(Path(options, {"Other", "CustomOptions"})));
  return o;
}

// The active mode as the session keeps it: <BuildModes Active="..."> in the
// .lps beside the project, or in the .lpi itself.
std::string ActiveModeName(const XmlElement& root, const std::string& lpiPath) {
  // The .lpi is asked first; the .lps is loaded only when the .lpi has no Active attribute.
  if (const XmlElement* modes = Path(&root, {"ProjectOptions", "BuildModes"})) {
    if (const std::string* active = modes->Attribute("Active")) return *active;
  }
  // "/p/demo.lpi" gives "/p/demo.lps".
  const std::string lps = std::filesystem::path(lpiPath).replace_extension(".lps").string();
  XmlOptionsFile session = LoadXmlOptionsFile(lps);
  // A missing or unparsable session file means no active mode, not an error.
  if (!session.root) return {};
  if (const XmlElement* modes = Path(&*session.root, {"ProjectSession", "BuildModes"})) {
    if (const std::string* active = modes->Attribute("Active")) return *active;
  }
  return {};
}

}  // namespace

std::vector<std::string> SplitOptionWords(std::string_view text) {
  std::vector<std::string> words;
  std::string word;
  bool inWord = false;
  char quote = 0;
  for (char c : text) {
    // Inside quotes every character up to the matching quote is kept, blanks and the other quote
    // kind included.
    if (quote != 0) {
      if (c == quote) quote = 0;
      else word += c;
    } else if (c == '"' || c == '\'') {
      quote = c;
      inWord = true;
    } else if (IsBlankChar(c)) {
      if (inWord) words.push_back(std::move(word));
      word.clear();
      inWord = false;
    } else {
      word += c;
      inWord = true;
    }
  }
  // The last word has no blank after it to end it.
  if (inWord) words.push_back(std::move(word));
  return words;
}

LpiReadResult ReadLazarusProjectFile(const std::string& lpiPath, std::string_view buildMode) {
  LpiReadResult result;
  XmlOptionsFile file = LoadXmlOptionsFile(lpiPath);
  // A missing file and a file that fails to parse give different errors.
  if (!file.exists) {
    result.error = lpiPath + ": no such Lazarus project file";
    return result;
  }
  if (!file.root) {
    result.error = file.error;
    return result;
  }
  const XmlElement& root = *file.root;
  const XmlElement* project = Child(&root, "ProjectOptions");
  if (root.name != "CONFIG" || project == nullptr) {
    result.error = lpiPath + ": not a Lazarus project file (no CONFIG/ProjectOptions)";
    return result;
  }

  LazarusProjectFile lpi;
  // The main unit is Units' entry number MainUnit (0 when not written).
  int mainIndex = 0;
  // Up to six digits are read; "2" gives 2, while "12a" or a seven-digit value leave i short of
  // the size and make the index -1, which ends in the no-main-unit error.
  if (const std::string main = ValueOf(Path(project, {"General", "MainUnit"})); !main.empty()) {
    mainIndex = -1;
    std::size_t i = 0;
    for (; i < main.size() && main[i] >= '0' && main[i] <= '9' && i < 6; ++i)
      mainIndex = (mainIndex < 0 ? 0 : mainIndex * 10) + (main[i] - '0');
    if (i != main.size()) mainIndex = -1;
  }
  // The index counts positions in document order, not the digits in the element names.
  const std::vector<const XmlElement*> units = Items(Child(project, "Units"), "Unit");
  // An index beyond the list leaves mainUnit empty, which is reported just below.
  if (mainIndex >= 0 && static_cast<std::size_t>(mainIndex) < units.size())
    lpi.mainUnit = ValueOf(Child(units[static_cast<std::size_t>(mainIndex)], "Filename"));
  if (lpi.mainUnit.empty()) {
    result.error = lpiPath + ": the project names no main unit (General/MainUnit, Units)";
    return result;
  }

  // Entries without a PackageName are skipped.
  for (const XmlElement* item : Items(Child(project, "RequiredPackages"), "Item")) {
    const std::string name = ValueOf(Child(item, "PackageName"));
    if (!name.empty()) lpi.requiredPackages.push_back(name);
  }

  // The default mode's options are the file's own; every other mode carries
  // a whole set of its own.
  const XmlElement* defaultOptions = Child(&root, "CompilerOptions");
  const XmlElement* selected = nullptr;
  std::string defaultName;
  const std::vector<const XmlElement*> modes = Items(Path(project, {"BuildModes"}), "Item");
  // An explicit mode wins; otherwise the active mode from the .lpi or .lps is wanted.
  const std::string wanted = buildMode.empty() ? ActiveModeName(root, lpiPath) : std::string(buildMode);
  for (const XmlElement* mode : modes) {
    const std::string* name = mode->Attribute("Name");
    if (name == nullptr) continue;
    lpi.buildModes.push_back(*name);
    const std::string* isDefault = mode->Attribute("Default");
    // The first mode marked Default="True" names the default.
    if (isDefault != nullptr && EqualsIgnoringAsciiCase(*isDefault, "True") && defaultName.empty())
      defaultName = *name;
    // The first case-insensitive match is taken, and buildMode keeps the file's own spelling.
    if (!wanted.empty() && EqualsIgnoringAsciiCase(*name, wanted) && selected == nullptr) {
      selected = mode;
      lpi.buildMode = *name;
    }
  }
  // A session mode that no longer exists is not an error; only a name the caller gave fails, e.g.
  // "(the project has: Debug, Release)".
  if (!wanted.empty() && selected == nullptr) {
    if (!buildMode.empty()) {
      std::string known;
      for (const std::string& name : lpi.buildModes) known += (known.empty() ? "" : ", ") + name;
      result.error = lpiPath + ": no build mode '" + std::string(buildMode) + "'" +
                     (known.empty() ? std::string(" (the project has none)") : " (the project has: " + known + ")");
      return result;
    }
  }
  const XmlElement* options = defaultOptions;
  // A selected default mode keeps the root options and sets no macros.
  if (selected != nullptr) {
    const std::string* isDefault = selected->Attribute("Default");
    const bool isDefaultMode = isDefault != nullptr && EqualsIgnoringAsciiCase(*isDefault, "True");
    if (!isDefaultMode) {
      // A mode without its own CompilerOptions gives null here, so the result has empty fields and
      // the ObjFPC syntax mode.
      options = Child(selected, "CompilerOptions");
      for (const XmlElement* macro : Items(Child(selected, "MacroValues"), "Macro")) {
        const std::string* name = macro->Attribute("Name");
        const std::string* value = macro->Attribute("Value");
        if (name != nullptr && value != nullptr) lpi.macroValues.emplace_back(*name, *value);
      }
    }
  } else {
    // With nothing selected the root options are used; the name is the default mode, else the
    // first one, so modes Debug and Release with neither marked default report "Debug".
    lpi.buildMode = defaultName.empty() && !lpi.buildModes.empty() ? lpi.buildModes.front() : defaultName;
  }
  lpi.options = CompilerOptionsOf(options);
  result.project = std::move(lpi);
  return result;
}

}  // namespace kv
