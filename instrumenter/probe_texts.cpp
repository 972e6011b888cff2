/*
 * Builds the literal texts inserted into Pascal sources: interface unit names per class library, a
 * start stamp, entry and exit probes in plain, assembler and post-mortem forms, trace lines, the
 * Application.Run wrap and an added uses line. Every probe starts with kProfileMark and ends with
 * "{$ENDIF}". An entry probe opens try blocks that the exit probe of the same form closes.
 */
#include "instrumenter/probe_texts.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace kv {

InterfaceNames InterfaceNamesFor(ClassLibrary library) {
  switch (library) {
    case ClassLibrary::Clx: return {"Mevlorc", "Mevlorc", "Mevlorc"};
    case ClassLibrary::Fmx: return {"Mevlorf", "Mevlorf", "Mevlorf"};
    // VCL leaves the switch and takes the plain names below.
    case ClassLibrary::Vcl: break;
  }
  return {"Mevlor", "Mevlor", "Mevlor"};
}

InterfaceNames InterfaceNamesFor(ClassLibrary library, bool traceConsole) {
  InterfaceNames names = InterfaceNamesFor(library);
  // Only the uses name gains the console unit; probe and online calls keep the plain prefix.
  if (traceConsole && library == ClassLibrary::Vcl) names.usesName = "Brevantu, " + names.usesName;
  return names;
}

std::uint16_t StampFromMilliseconds(std::uint32_t ms) {
  // Dividing first makes the stamp even, one step per four seconds: 10:00:00 is 36,000,000 ms,
  // giving 9000 times 2 = 18000. No time of day gives more than 43198, so the cast keeps the
  // value.
  return static_cast<std::uint16_t>((ms / 4000) * 2);
}

std::uint16_t StampNow() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(sinceEpoch).count() % 1000;
  std::uint32_t msOfDay =
      static_cast<std::uint32_t>((local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec) * 1000 + ms);
  return StampFromMilliseconds(msOfDay);
}

std::string StampText(std::uint16_t stamp) {
  char text[16];
  // 18000 is 0x4650 and gives "$46500000".
  std::snprintf(text, sizeof text, "$%02X%02X0000", stamp >> 8, stamp & 0xFF);
  return text;
}

namespace {

// What stands before a routine name of the interface unit in a probe.
std::string Qualifier(std::string_view prefix, ProbeNaming naming) {
  return std::string(prefix) + (naming == ProbeNaming::Prefixed ? "_" : ".");
}

}  // namespace

std::string EntryProbe(std::string_view prefix, int number, std::string_view stampText,
                       bool self, bool assembler, ProbeNaming naming) {
  std::string n = std::to_string(number);
  std::string p = Qualifier(prefix, naming);
  std::string text(kProfileMark);
  // For prefix "Mevlor", number 12, stamp "$46500000" and self, the plain form gives "{$IFDEF
  // PROFILE}Mevlor.ProfStop; Try; Mevlor.ProfEnter(@self,12 or $46500000); {$ENDIF}". The
  // assembler form calls ProfStop unqualified.
  if (assembler) {
    text += "pushad; call ProfStop; mov edx," + n + " or " + std::string(stampText) +
            "; xor eax,eax; call " + p + "ProfEnter; popad;";
  } else {
    text += p + "ProfStop; Try; " + p + "ProfEnter(" + (self ? "@self" : "NIL") + "," + n +
            " or " + std::string(stampText) + "); ";
  }
  return text + "{$ENDIF}";
}

std::string ExitProbe(std::string_view prefix, int number, bool assembler, ProbeNaming naming) {
  std::string n = std::to_string(number);
  std::string p = Qualifier(prefix, naming);
  std::string text(kProfileMark);
  if (assembler) {
    text += "pushad; mov eax," + n + "; call " + p + "ProfExit; popad; ";
  } else {
    text += "finally; " + p + "ProfExit(" + n + "); end;";
  }
  return text + "{$ENDIF}";
}

std::string AssemblerExitAfterInstruction(std::string_view exitProbe) {
  // Expects kProfileMark at the start and puts "; " after it: "{$IFDEF PROFILE}pushad; ..."
  // becomes "{$IFDEF PROFILE}; pushad; ...".
  return std::string(kProfileMark) + "; " + std::string(exitProbe.substr(kProfileMark.size()));
}

std::string TraceLine(std::string_view message) {
  std::string text = "WriteLn('";
  // A user block's name is free text: a quote must not end the literal.
  for (char c : message) {
    text += c;
    // Pascal doubles a quote inside a literal: it's gives WriteLn('it''s');.
    if (c == '\'') text += c;
  }
  return text + "');";
}

std::string PostMortemEntryProbe(std::string_view prefix, int number, std::string_view traceMessage,
                                 ProbeNaming naming) {
  std::string text(kProfileMark);
  if (!traceMessage.empty()) text += TraceLine(traceMessage);
  text += "try; " + Qualifier(prefix, naming) + "PomoEnter(" + std::to_string(number) + "); try;";
  return text + "{$ENDIF}";
}

std::string PostMortemExitProbe(std::string_view prefix, int number, std::string_view traceMessage,
                                ProbeNaming naming) {
  const std::string p = Qualifier(prefix, naming);
  std::string text(kProfileMark);
  // Closes the entry probe's inner try with except and its outer try with finally, so PomoExit and
  // the trace line also run when an exception leaves the body.
  text += "except " + p + "PomoExce; end; finally; " + p + "PomoExit(" + std::to_string(number) + "); ";
  if (!traceMessage.empty()) text += TraceLine(traceMessage);
  text += "end; ";
  return text + "{$ENDIF}";
}

std::string TimeLine(int counter) {
  return "{$IFDEF PROFILE} {TIME=" + std::to_string(counter) + "} {$ENDIF}";
}

std::string RunWrapOpening(std::string_view onlinePrefix) {
  return std::string(kProfileMark) + "BEGIN " + std::string(onlinePrefix) + ".ProfOnlineOperation; {$ENDIF}";
}

std::string RunWrapClosing(std::string_view onlinePrefix) {
  return std::string(kProfileMark) + "; " + std::string(onlinePrefix) + ".ProfCloseOnlineOperation; END{$ENDIF}";
}

std::string AddedUsesLine(std::string_view usesName) {
  return "{$IFDEF PROFILE}USES " + std::string(usesName) + ";{$ENDIF}";
}

}  // namespace kv
