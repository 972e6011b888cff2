// What cleaning takes for an insertion: exactly the texts instrumenting
// writes (in every call form), and nothing of the user's.
#include "instrumenter/insertion_removal.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "instrumenter/probe_texts.h"

namespace kv {
namespace {

// The search resumes after the inserted text, so a replacement is never rescanned. For example,
// Replace("Mevlor.Mevlor.X", "Mevlor.", "") removes the first prefix, searches again from 0 and
// yields "X".
std::string Replace(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t p = text.find(from); p != std::string::npos; p = text.find(from, p + to.size())) {
    text.replace(p, from.size(), to);
  }
  return text;
}

// Every line an instrumentation writes on its own, for each interface unit.
std::vector<std::string> InsertedLines() {
  // Thirteen fixed lines; the loops below add 17 for each of the six library and trace
  // combinations, 115 lines in all.
  std::vector<std::string> lines = {
      std::string(kHeaderWarningsOff), std::string(kHeaderOptimOffWarningsOff), std::string(kHeaderDoNotDelete),
      std::string(kHeaderOtherwise), std::string(kHeaderInlineOff), std::string(kOptimisationOffLine),
      std::string(kExceptionsOnLine), std::string(kDoNotDeleteInterfaceLine), TimeLine(1), TimeLine(1234),
      "{$IFDEF PROFILE} //TIME=7 {$ENDIF}", "{$IFDEF PROFILE}requires MevlorPack; {$ENDIF}",
      "{$IFDEF PROFILE} MevlorPack, {$ENDIF}"};
  for (ClassLibrary library : {ClassLibrary::Vcl, ClassLibrary::Clx, ClassLibrary::Fmx}) {
    for (bool trace : {false, true}) {
      const InterfaceNames names = InterfaceNamesFor(library, trace);
      const std::string& p = names.probePrefix;
      lines.push_back(AddedUsesLine(names.usesName));
      lines.push_back("{$IFDEF PROFILE} " + names.usesName + ", {$ENDIF}");
      lines.push_back("{$IFDEF PROFILE} BEGIN " + names.onlinePrefix + ".ProfOnlineOperation; {$ENDIF}");
      lines.push_back("{$IFDEF PROFILE} " + names.onlinePrefix + ".ProfCloseOnlineOperation; END; {$ENDIF}");
      for (bool assembler : {false, true}) {
        // Routine numbers 17 and 65499, with and without the flag argument, in plain and assembler
        // form.
        lines.push_back(EntryProbe(p, 17, StampText(43198), true, assembler));
        lines.push_back(EntryProbe(p, 65499, StampText(0), false, assembler));
        lines.push_back(ExitProbe(p, 17, assembler));
      }
      lines.push_back(AssemblerExitAfterInstruction(ExitProbe(p, 17, true)));
      // One message empty, one plain, and one with a quote and parentheses, so quoting inside the
      // probe text is exercised.
      for (std::string_view message : {"", "U-TForm1.Go - Start", "U-It's (here)"}) {
        lines.push_back(PostMortemEntryProbe(p, 5, message));
        lines.push_back(PostMortemExitProbe(p, 5, message));
      }
    }
  }
  return lines;
}

TEST(InsertionShapes, EveryInsertedLineIsRecognisedInEveryCallForm) {
  for (const std::string& line : InsertedLines()) {
    EXPECT_TRUE(IsInsertedLine(line)) << line;
    // Blanks after an inserted line must not hide it.
    EXPECT_TRUE(IsInsertedLine(line + "  ")) << "trailing blanks: " << line;
    // Calls without the unit's name (where it cannot be used) are ours too.
    const std::string unqualified = Replace(Replace(Replace(line, "Mevlorc.", ""), "Mevlorf.", ""), "Mevlor.", "");
    EXPECT_TRUE(IsInsertedLine(unqualified)) << unqualified;
    // A line counts only when it starts at column one and ends complete; indentation or a dropped
    // last character makes it the user's.
    EXPECT_FALSE(IsInsertedLine("  " + line)) << "indented: " << line;
    EXPECT_FALSE(IsInsertedLine(line.substr(0, line.size() - 1))) << "not closed: " << line;
  }
}

// After cutting, the user's text must be exactly what was there before instrumenting. For example,
// "begin" + probe + " Result := A + 1;" becomes "begin Result := A + 1;", with the probe gone and
// the single blank kept.
TEST(InsertionShapes, PiecesInAUsersLineAreCutOutExactly) {
  const InterfaceNames names = InterfaceNamesFor(ClassLibrary::Vcl);
  const struct {
    std::string instrumented;
    std::string user;
  } cases[] = {
      {"begin" + EntryProbe("Mevlor", 3, "$A8BE0000", false, false) + " Result := A + 1;", "begin Result := A + 1;"},
      {"  1: " + ExitProbe("Mevlor", 3, false) + "end;", "  1: end;"},
      {"begin" + PostMortemEntryProbe("Mevlor", 0, "x-Y - Start") + " { runs on", "begin { runs on"},
      {"  x := 1 " + PostMortemExitProbe("Mevlor", 0, "") + "end; // c", "  x := 1 end; // c"},
      {"  if Go then " + RunWrapOpening(names.onlinePrefix) + "Application.Run" + RunWrapClosing(names.onlinePrefix) +
           " else Halt;",
       "  if Go then Application.Run else Halt;"},
      {"requires" + std::string(kRequiresInline) + " rtl, vcl;", "requires rtl, vcl;"},
      {"uses{$IFDEF PROFILE} Mevlorc,{$ENDIF} Classes,", "uses Classes,"},
      // Inside a literal or a comment it is the user's text.
      {"S := '" + ExitProbe("Mevlor", 3, false) + "';", "S := '" + ExitProbe("Mevlor", 3, false) + "';"},
      {"x := 1; // as in " + ExitProbe("Mevlor", 3, false), "x := 1; // as in " + ExitProbe("Mevlor", 3, false)},
      {"x := 1; (* as in " + ExitProbe("Mevlor", 3, false) + " *)",
       "x := 1; (* as in " + ExitProbe("Mevlor", 3, false) + " *)"},
      {"x := 1; { a } " + ExitProbe("Mevlor", 3, false) + "end;", "x := 1; { a } end;"},
  };
  for (const auto& c : cases) {
    std::string line = c.instrumented;
    CutInsertedPieces(line);
    EXPECT_EQ(line, c.user) << c.instrumented;
  }
}

// None of these lines may be changed by any of the three edits. LooksLikeInsertion still flags
// those that resemble inserted text, so they can be reported rather than removed.
TEST(InsertionShapes, TheUsersOwnProfileLinesAreKept) {
  const struct {
    std::string line;
    bool looksLikeOurs;
  } cases[] = {
      {"{$IFDEF PROFILE}Mevlor.ProfActivate;{$ENDIF}", false},
      {"{$IFDEF PROFILE}", false},
      {"{$IFDEF PROFILE} // a comment about profiling", false},
      {"{$IFNDEF PROFILE}WriteLn('plain build');{$ENDIF}", false},
      {"  S := '{$IFDEF PROFILE}Mevlor.ProfStop;{$ENDIF}';", false},
      {"{$IFDEF PROFILE} { Do not delete: my note } {$ENDIF}", true},
      {"{$IFDEF PROFILE} {TIME=x} {$ENDIF}", true},
      {"{$IFDEF PROFILE}Mevlor.ProcessMessages;{$ENDIF}", true},
      {"{$IFDEF PROFILE}Mevlor.ProfStop; Try; Mevlor.ProfEnter(NIL,2 or $A8BE0000); ", true},
      {"uses A{$IFNDEF PROFILE};{$ELSE}{},Other;{$ENDIF}", true},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(IsInsertedLine(c.line)) << c.line;
    std::string line = c.line;
    EXPECT_FALSE(CutInsertedPieces(line)) << c.line;
    // RepairUsesEdit runs on the line that CutInsertedPieces has just left, which must still be
    // unchanged.
    EXPECT_FALSE(RepairUsesEdit(line)) << c.line;
    EXPECT_EQ(line, c.line);
    EXPECT_EQ(LooksLikeInsertion(c.line), c.looksLikeOurs) << c.line;
  }
}

TEST(InsertionShapes, UsesEditsGetTheirSemicolonBack) {
  for (ClassLibrary library : {ClassLibrary::Vcl, ClassLibrary::Clx, ClassLibrary::Fmx}) {
    for (bool trace : {false, true}) {
      const std::string uses = InterfaceNamesFor(library, trace).usesName;
      // The IFNDEF branch holds the user's semicolon and the ELSE branch the added unit. Repair
      // keeps the semicolon, drops the added part and leaves the trailing comment: "uses A, B; //
      // c".
      std::string line = "uses A, B{$IFNDEF PROFILE};{$ELSE}{}," + uses + ";{$ENDIF} // c";
      EXPECT_TRUE(RepairUsesEdit(line)) << uses;
      EXPECT_EQ(line, "uses A, B; // c");
    }
  }
}

// UndoSubstitution pairs the IFDEF PROFILE line with the IFNDEF PROFILE line that follows it and
// returns the user's statement without directives. For example, "{$IFNDEF PROFILE}
// Application.ProcessMessages; {$ENDIF}// wait" gives "  Application.ProcessMessages; // wait".
TEST(InsertionShapes, SubstitutionPairsGiveTheUsersLineBack) {
  const struct {
    std::string profiled, edited, user;
  } pairs[] = {
      {"{$IFDEF PROFILE}  Mevlor.ProcessMessages; {$ENDIF}// wait",
       "{$IFNDEF PROFILE}  Application.ProcessMessages; {$ENDIF}// wait", "  Application.ProcessMessages; // wait"},
      // The comment that runs on stays with the user's line only.
      {"{$IFDEF PROFILE}  Mevlorf.HandleMessage; {$ENDIF}",
       "{$IFNDEF PROFILE}  application.handlemessage; {$ENDIF}(* let the UI", "  application.handlemessage; (* let the UI"},
      {"{$IFDEF PROFILE}  if Mevlor.MessageDlgPos('x', mtError, [], 0, 1, 2) = 1 then Exit;{$ENDIF}",
       "{$IFNDEF PROFILE}  if MessageDlgPos('x', mtError, [], 0, 1, 2) = 1 then Exit;{$ENDIF}",
       "  if MessageDlgPos('x', mtError, [], 0, 1, 2) = 1 then Exit;"},
      {"{$IFDEF PROFILE}R := AMessageBox(P, C);{$ENDIF}", "{$IFNDEF PROFILE}R := Application.MessageBox(P, C);{$ENDIF}",
       "R := Application.MessageBox(P, C);"},
  };
  for (const auto& p : pairs) {
    std::string user;
    // The edited line's case and indentation are kept as the user wrote them.
    EXPECT_TRUE(UndoSubstitution(p.profiled, p.edited, user)) << p.edited;
    EXPECT_EQ(user, p.user);
  }
  std::string user;
  // Two lines that are not one substitution are the user's.
  EXPECT_FALSE(UndoSubstitution("{$IFDEF PROFILE}  Mevlor.ProcessMessages; {$ENDIF}",
                                "{$IFNDEF PROFILE}  Application.HandleMessage; {$ENDIF}", user));
  EXPECT_FALSE(UndoSubstitution("{$IFDEF PROFILE}  Mevlor.ProfActivate; {$ENDIF}",
                                "{$IFNDEF PROFILE}  WriteLn('plain'); {$ENDIF}", user));
  // Differing trailing comments mean the two lines were not written as one substitution.
  EXPECT_FALSE(UndoSubstitution("{$IFDEF PROFILE}  Mevlor.ProcessMessages; {$ENDIF}// one",
                                "{$IFNDEF PROFILE}  Application.ProcessMessages; {$ENDIF}// two", user));
}

}  // namespace
}  // namespace kv
