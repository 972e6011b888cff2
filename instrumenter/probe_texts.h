#pragma once
// The texts the instrumenter inserts into the user's sources. Every inserted
// line carries "{$IFDEF PROFILE}" and every edited user line "{$IFNDEF
// PROFILE}": cleaning and re-instrumentation find them by these marks alone.
#include <cstdint>
#include <string>
#include <string_view>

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

}  // namespace kv
