/*
 * Holds the fixed table of compiler switch letters with their long directive names, .dproj element
 * names and default states. It also builds the two starting state arrays and provides linear
 * lookups by long name or by letter.
 */
#include "project/compiler_switch_table.h"

namespace kv {

// Rows are not in letter order, and both lookups return the first matching row in this order.
const std::array<CompilerSwitch, 20> CompilerSwitchTable = {{
    {'A', "ALIGN", "ALIGNMENT", 1},
    {'C', "ASSERTIONS", "ASSERTIONSATRUNTIME", 1},
    {'B', "BOOLEVAL", "FULLBOOLEANEVALUATIONS", 0},
    {'D', "DEBUGINFO", "DEBUGINFORMATION", 1},
    {'X', "EXTENDEDSYNTAX", "EXTENDEDSYNTAX", 1},
    {'G', "IMPORTEDDATA", "", 0},
    {'H', "LONGSTRINGS", "LONGSTRINGS", 1},
    {'I', "IOCHECKS", "IOCHECKING", 1},
    {'J', "WRITEABLECONST", "WRITEABLECONSTANTS", 0},
    {'L', "LOCALSYMBOLS", "LOCALDEBUGSYMBOLS", 0},
    {'M', "TYPEINFO", "", 0},
    {'O', "OPTIMIZATION", "OPTIMIZE", 1},
    {'P', "OPENSTRINGS", "OPENSTRINGSPARAMS", 1},
    {'Q', "OVERFLOWCHECKS", "INTEGEROVERFLOWCHECK", 0},
    {'R', "RANGECHECKS", "RANGECHECKING", 0},
    {'Y', "REFERENCEINFO", "SYMBOLREFERENCEINFO", 0},
    {'U', "SAFEDIVIDE", "PENTIUMSAFEDIVIDE", 0},
    {'W', "STACKFRAMES", "GENERATESTACKFRAMES", 0},
    {'T', "TYPEDADDRESS", "TYPEDATPARAMETER", 0},
    {'V', "VARSTRINGCHECKS", "STRICTVARSTRINGS", 1},
}};

SwitchStates ResetSwitchStates() {
  SwitchStates states{};
  states.fill(kSwitchOff);
  // States are indexed by letter minus 'A', so E (4), F (5), K (10) and N (13) are marked not
  // applicable and every other index stays off.
  for (char letter : {'E', 'F', 'K', 'N'}) states[letter - 'A'] = kSwitchNotApplicable;
  return states;
}

SwitchStates UnknownSwitchStates() {
  SwitchStates states{};
  states.fill(kSwitchNotApplicable);
  return states;
}

// The comparison is exact, so callers pass the name already in upper case; nullptr means no row.
const CompilerSwitch* FindSwitchByLongName(std::string_view upperName) {
  for (const CompilerSwitch& row : CompilerSwitchTable)
    if (row.longName == upperName) return &row;
  return nullptr;
}

const CompilerSwitch* FindSwitchByLetter(char upperLetter) {
  for (const CompilerSwitch& row : CompilerSwitchTable)
    if (row.letter == upperLetter) return &row;
  return nullptr;
}

}  // namespace kv
