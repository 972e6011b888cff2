#pragma once
// The texts the instrumenter inserts into the user's sources. Every inserted
// line carries "{$IFDEF PROFILE}" and every edited user line "{$IFNDEF
// PROFILE}": cleaning and re-instrumentation find them by these marks alone.
#include <cstdint>
#include <string>
#include <string_view>

#include "instrumenter/keyword_search.h"

namespace kv {

// The class library the profiled program uses; it picks the interface unit.
enum class ClassLibrary { Vcl, Clx, Fmx };

struct InterfaceNames {
  std::string usesName;      // appended to uses clauses
  std::string probePrefix;   // qualifies the probe calls
  std::string onlinePrefix;  // qualifies the online-window calls
};

InterfaceNames InterfaceNamesFor(ClassLibrary library);
// With the post-mortem trace lines a VCL program also uses the console unit.
InterfaceNames InterfaceNamesFor(ClassLibrary library, bool traceConsole);

// Milliseconds since midnight, div 4000, times 2: fixed once per program start.
std::uint16_t StampFromMilliseconds(std::uint32_t millisecondsSinceMidnight);
std::uint16_t StampNow();
// "$" + high byte + low byte in upper-case hex + "0000": 43198 -> "$A8BE0000".
std::string StampText(std::uint16_t stamp);

// How a probe names the interface unit's routines. UnitQualified:
// "Mevlor.ProfEnter". Prefixed: "Mevlor_ProfEnter", a global of the interface
// unit for the same routine, used in generic code: generic bodies are
// compiled again wherever they are specialised, and Free Pascal 3.2.2 then
// loses unit qualifiers in nested specialisations ("Identifier not found").
// The bare "ProfEnter" would compile there but could be captured by a user
// routine, field or method of that name; the prefixed name is as reserved as
// the unit name.
enum class ProbeNaming { UnitQualified, Prefixed };

std::string EntryProbe(std::string_view prefix, int number, std::string_view stampText,
                       bool self, bool assembler, ProbeNaming naming = ProbeNaming::UnitQualified);
std::string ExitProbe(std::string_view prefix, int number, bool assembler,
                      ProbeNaming naming = ProbeNaming::UnitQualified);
// An assembler exit probe put into a line right after an instruction: it
// starts with the separator the instruction lacks.
std::string AssemblerExitAfterInstruction(std::string_view exitProbe);

// Post-mortem probes: the body runs inside try..except (the exception goes to
// the runtime) inside try..finally (the routine leaves the call stack). An
// empty trace message writes no trace line.
std::string PostMortemEntryProbe(std::string_view prefix, int number, std::string_view traceMessage,
                                 ProbeNaming naming = ProbeNaming::UnitQualified);
std::string PostMortemExitProbe(std::string_view prefix, int number, std::string_view traceMessage,
                                ProbeNaming naming = ProbeNaming::UnitQualified);
// The console line of the trace option: WriteLn('<message>');
std::string TraceLine(std::string_view message);

inline constexpr std::string_view kProfileMark = "{$IFDEF PROFILE}";
inline constexpr std::string_view kNotProfileMark = "{$IFNDEF PROFILE}";

inline constexpr std::string_view kOptimisationOffLine = "{$IFDEF PROFILE} {$O-} {$ENDIF }";
inline constexpr std::string_view kHeaderWarningsOff = "{$IFDEF PROFILE} {$WARNINGS OFF} {$ENDIF }";
inline constexpr std::string_view kHeaderOptimOffWarningsOff =
    "{$IFDEF PROFILE} {$O-} {$WARNINGS OFF} {$ENDIF }";
inline constexpr std::string_view kHeaderDoNotDelete =
    "{$IFDEF PROFILE} {    Do not delete previous line(s) !!! } {$ENDIF }";
inline constexpr std::string_view kHeaderOtherwise =
    "{$IFDEF PROFILE} { Otherwise sources can not be cleaned !!! } {$ENDIF }";
inline constexpr std::string_view kHeaderInlineOff = "{$IFDEF PROFILE} {$INLINE OFF} {$ENDIF }";
inline constexpr std::string_view kExceptionsOnLine =
    "{$IFDEF PROFILE}{$MODESWITCH EXCEPTIONS}{$ENDIF}";
inline constexpr std::string_view kDoNotDeleteInterfaceLine =
    "{$IFDEF PROFILE} { Do NOT Delete Mevlor(VCL) or Mevlorc(CLX) or Mevlorf(FMX) !!! } {$ENDIF}";

std::string TimeLine(int counter);
// The uses line for a unit whose interface section has no uses clause.
std::string AddedUsesLine(std::string_view usesName);

// Application.Run wrapped where it stands, as one statement: valid wherever
// the call was (before "else", without ";", beside other statements).
std::string RunWrapOpening(std::string_view onlinePrefix);
std::string RunWrapClosing(std::string_view onlinePrefix);
// The interface package put first into a requires clause on its line.
inline constexpr std::string_view kRequiresInline = "{$IFDEF PROFILE} MevlorPack,{$ENDIF}";

// --- What cleaning recognises -------------------------------------------
// Every text above, written as a shape: a line (or a piece of a line) is an
// insertion only when it matches one of these exactly. Placeholders:
//   <P>  how a call names the interface unit: one of kProbeCallForms
//   <N>  a decimal number         <S>     a stamp text ("$" and hex digits)
//   <SELF> "@self" or "NIL"       <U>     a name of kUsesNames
//   <T>  a trace line WriteLn('...'); or nothing
// A new form of a call is one entry in kProbeCallForms.
inline constexpr std::string_view kProbeCallForms[] = {"Mevlorc.", "Mevlorf.", "Mevlor.", "Mevlorc_", "Mevlorf_", "Mevlor_", ""};
inline constexpr std::string_view kUsesNames[] = {"Brevantu, Mevlor", "Mevlorc", "Mevlorf", "Mevlor"};

// Lines of their own.
inline constexpr std::string_view kInsertedLineShapes[] = {
    "{$IFDEF PROFILE} {TIME=<N>} {$ENDIF}",
    "{$IFDEF PROFILE} //TIME=<N> {$ENDIF}",
    kHeaderWarningsOff,
    kHeaderOptimOffWarningsOff,
    kHeaderDoNotDelete,
    kHeaderOtherwise,
    kHeaderInlineOff,
    kOptimisationOffLine,
    kExceptionsOnLine,
    kDoNotDeleteInterfaceLine,
    "{$IFDEF PROFILE}USES <U>;{$ENDIF}",
    "{$IFDEF PROFILE} <U>, {$ENDIF}",
    "{$IFDEF PROFILE}requires MevlorPack; {$ENDIF}",
    "{$IFDEF PROFILE} MevlorPack, {$ENDIF}",
    "{$IFDEF PROFILE} BEGIN <P>ProfOnlineOperation; {$ENDIF}",
    "{$IFDEF PROFILE} <P>ProfCloseOnlineOperation; END; {$ENDIF}",
};
// Pieces put into a user's line (and probes, which also stand on lines of
// their own).
inline constexpr std::string_view kInsertedPieceShapes[] = {
    "{$IFDEF PROFILE}<P>ProfStop; Try; <P>ProfEnter(<SELF>,<N> or <S>); {$ENDIF}",
    "{$IFDEF PROFILE}finally; <P>ProfExit(<N>); end;{$ENDIF}",
    "{$IFDEF PROFILE}pushad; call ProfStop; mov edx,<N> or <S>; xor eax,eax; call <P>ProfEnter; popad;{$ENDIF}",
    "{$IFDEF PROFILE}pushad; mov eax,<N>; call <P>ProfExit; popad; {$ENDIF}",
    "{$IFDEF PROFILE}; pushad; mov eax,<N>; call <P>ProfExit; popad; {$ENDIF}",
    "{$IFDEF PROFILE}<T>try; <P>PomoEnter(<N>); try;{$ENDIF}",
    "{$IFDEF PROFILE}except <P>PomoExce; end; finally; <P>PomoExit(<N>); <T>end; {$ENDIF}",
    "{$IFDEF PROFILE}BEGIN <P>ProfOnlineOperation; {$ENDIF}",
    "{$IFDEF PROFILE}; <P>ProfCloseOnlineOperation; END{$ENDIF}",
    kRequiresInline,
    "{$IFDEF PROFILE} <U>,{$ENDIF}",
};
// The mark that edited user lines carry, and the uses-clause edit.
inline constexpr std::string_view kUsesEditShape = "{$IFNDEF PROFILE};{$ELSE}{},<U>;{$ENDIF}";

// Calls replaced by their profiled variants (searched in this order; the
// first found decides). An empty replacement keeps the name as written.
struct CallSubstitution {
  Keyword name;  // upper case
  BoundaryRule rule;
  std::string_view replacement;
};
inline constexpr CallSubstitution kCallSubstitutions[] = {
    {"APPLICATION.PROCESSMESSAGES", BoundaryRule::C, "ProcessMessages"},
    {"APPLICATION.HANDLEMESSAGE", BoundaryRule::C, "HandleMessage"},
    {"APPLICATION.MESSAGEBOX", BoundaryRule::F, "AMessageBox"},
    {"MESSAGEDLGPOSHELP", BoundaryRule::F, ""},
    {"MESSAGEDLGPOS", BoundaryRule::F, ""},
    {"MESSAGEDLG", BoundaryRule::F, ""},
};

// Words that make a line holding one of our marks look like a damaged
// insertion; such a line is kept, and logged.
inline constexpr std::string_view kInsertionWords[] = {
    "ProfStop", "ProfEnter", "ProfExit", "PomoEnter", "PomoExit", "PomoExce", "OnlineOperation",
    "TIME=", "{$ELSE}{},", "MevlorPack", "Do not delete", "Do NOT Delete", "Otherwise sources",
    "USES Mevlor", "ProcessMessages", "HandleMessage", "AMessageBox", "MessageDlg"};

}  // namespace kv
