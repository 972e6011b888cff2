#pragma once
// The texts of a project run with the keys a language file translates them
// under: the log's lines (section LogForm), the main window's messages and
// warning labels (MainForm) and the backup question (SaveForm). Each entry's
// English text is the built-in default. Names, numbers and paths are never
// part of an entry, nor is the "*** " that marks (and counts) an error line:
// the code puts them around the translated pieces.
//
// A translator adds, e.g. to Deutsch.LAN:
//   [LogForm]
//   Logform7=Verzeichnis:
// "_" in a value stands for a blank; that is also why no default holds one.
#include <array>
#include <string>
#include <string_view>

#include "common/translate.h"

namespace kv {

struct LocalisedText {
  std::string_view section;
  std::string_view key;
  std::string_view english;
};

// The text in the program's language.
inline std::string Localised(const LocalisedText& text) {
  return Translate(text.section, text.key, text.english);
}

namespace run_text {

inline constexpr std::string_view kLogForm = "LogForm";
inline constexpr std::string_view kMainForm = "MainForm";
inline constexpr std::string_view kSaveForm = "SaveForm";

// --- LogForm: lines of the run's log -------------------------------------
// "Output directory for Delphi and" + " " + "Zantrovel (from project file)" + " :"
inline constexpr LocalisedText kOutputDirectory1{kLogForm, "Logform1", "Output directory for Delphi and"};
// The same for a Free Pascal project.
inline constexpr LocalisedText kOutputDirectory1Fpc{kLogForm, "Logform1Fpc", "Output directory for Free Pascal and"};
inline constexpr LocalisedText kOutputDirectory2{kLogForm, "Logform2", "Zantrovel (from project file)"};
inline constexpr LocalisedText kDirectoryMissing{kLogForm, "Logform3", "Directory does not exist:"};
inline constexpr LocalisedText kProfiling{kLogForm, "Logform4", "Profiling:"};
inline constexpr LocalisedText kPostMortem{kLogForm, "Logform5", "Post Mortem:"};
inline constexpr LocalisedText kCleaning{kLogForm, "Logform6", "Cleaning:"};
inline constexpr LocalisedText kDirectory{kLogForm, "Logform7", "Directory:"};
inline constexpr LocalisedText kExtraFiles1{kLogForm, "Logform8",
                                            "Processing files from the Uses-statement of the DPR-file now."};
inline constexpr LocalisedText kExtraFiles2{kLogForm, "Logform9", "These files will not be cleaned later!"};
inline constexpr LocalisedText kExtraFiles3{kLogForm, "Logform10", "They are not found in the search path!"};
inline constexpr LocalisedText kThreadsLog1{kLogForm, "Logform11",
                                            "If your application contains threads, you should"};
inline constexpr LocalisedText kThreadsLog2{kLogForm, "Logform12",
                                            "check the option \"Testee contains threads\" !!!"};
inline constexpr LocalisedText kThreadsLog3{kLogForm, "Logform13", "Otherwise the results might be wrong."};
// " " + count + "  " + "methods instrumented !" + " " + "No of errors/warnings:" + " " + count
inline constexpr LocalisedText kMethodsInstrumented{kLogForm, "Logform14", "methods instrumented !"};
inline constexpr LocalisedText kErrorCount{kLogForm, "Logform15", "No of errors/warnings:"};
inline constexpr LocalisedText kConsoleNoOnlineWindow{
    kLogForm, "Logform16", "Online operation window NOT possible for Console applications !!!"};
// path + " " + "can not be instrumented"
inline constexpr LocalisedText kCannotBeInstrumented{kLogForm, "Logform17", "can not be instrumented"};
// "File" + " " + name + " " + "can not be opened"; "File" + " : " + path
inline constexpr LocalisedText kFile{kLogForm, "Logform18", "File"};
inline constexpr LocalisedText kCannotBeOpened{kLogForm, "Logform19", "can not be opened"};
// "Error:" + " " + "Not enough free disk space"
inline constexpr LocalisedText kErrorColon{kLogForm, "Logform20", "Error:"};
inline constexpr LocalisedText kNoDiskSpace{kLogForm, "Logform21", "Not enough free disk space"};
inline constexpr LocalisedText kEnvNotDefined{kLogForm, "Logform22", "Environment variable not defined:"};
inline constexpr LocalisedText kBigEndianRejected{kLogForm, "Logform23", "UCS 2 Big Endian not supported:"};
inline constexpr LocalisedText kRenameFailed{kLogForm, "Logform24", "Error at renaming of"};
// "Error" + " " + code + " " + "at:" + " " + name
inline constexpr LocalisedText kError{kLogForm, "Logform25", "Error"};
inline constexpr LocalisedText kErrorAt{kLogForm, "Logform26", "at:"};
inline constexpr LocalisedText kNumberLimitLog1{
    kLogForm, "Logform27", "More than 65500 procedures, not all files have been instrumented !"};
inline constexpr LocalisedText kNumberLimitLog2{
    kLogForm, "Logform28", "Therefore, measurement results are not available for all procedures."};
inline constexpr LocalisedText kNumberLimitLog3{
    kLogForm, "Logform29", "Run times may contain times of uninstrumented child procedures."};
inline constexpr LocalisedText kDeleted{kLogForm, "Logform30", "Deleted"};
inline constexpr LocalisedText kNoFilesFound{kLogForm, "Logform31", "No files found"};
inline constexpr LocalisedText kCannotResolve{kLogForm, "Logform32", "Cannnot resolve pathname:"};
inline constexpr LocalisedText kDirectoryWriteProtected{kLogForm, "Logform33",
                                                        "Directory is write-protected:"};
// "Can not find:" + " " + name + " (" + "called by" + " " + unit + ")"
inline constexpr LocalisedText kCannotFind{kLogForm, "Logform34", "Can not find:"};
inline constexpr LocalisedText kCalledBy{kLogForm, "Logform35", "called by"};
inline constexpr LocalisedText kSplitDeclaration1{kLogForm, "Logform36",
                                                  "Declarations split into 2 lines can not be evaluated !"};
// "- see file PROFLST.ASC line:" + " " + number + " -"
inline constexpr LocalisedText kSplitDeclaration2{kLogForm, "Logform37", "- see file PROFLST.ASC line:"};
inline constexpr LocalisedText kSplitDeclaration3{kLogForm, "Logform38",
                                                  "- please write the declaration in one line -"};
// Lines 2 to 5 are indented by nine blanks outside the texts.
inline constexpr LocalisedText kIdleMethod1{kLogForm, "Logform39",
                                            "Warning: .Wndproc or .DefaultHandler is measured ! This"};
inline constexpr LocalisedText kIdleMethod2{kLogForm, "Logform40",
                                            "causes counting CPU cycles even the application"};
inline constexpr LocalisedText kIdleMethod3{kLogForm, "Logform41",
                                            "is idle! It is better to exclude these methods"};
inline constexpr LocalisedText kIdleMethod4{kLogForm, "Logform42",
                                            "from measurement by //PROFILE-NO before and"};
inline constexpr LocalisedText kIdleMethod5{kLogForm, "Logform43", "//PROFILE-YES behind these methods."};
// "Restored" + " " + path + " " + "from its backup (an earlier run did not finish)"
inline constexpr LocalisedText kRestored1{kLogForm, "Logform44", "Restored"};
inline constexpr LocalisedText kRestored2{kLogForm, "Logform45",
                                          "from its backup (an earlier run did not finish)"};
// "   (" + backup + " " + "exists: ..." + ")"
inline constexpr LocalisedText kBackupExists{
    kLogForm, "Logform46", "exists: an earlier run did not finish; compare the two, keep one"};
inline constexpr LocalisedText kAborted{kLogForm, "Logform47", "Aborted by the user"};
// "Completed" + " " + path + " " + "(an earlier run stopped after writing it)"
inline constexpr LocalisedText kCompleted1{kLogForm, "Journal1", "Completed"};
inline constexpr LocalisedText kCompleted2{kLogForm, "Journal2", "(an earlier run stopped after writing it)"};
// "Another run is working on this project:" + " " + holder
inline constexpr LocalisedText kProjectBusy{kLogForm, "Journal3", "Another run is working on this project:"};
// path + " " + "is not a text file: left unchanged"
inline constexpr LocalisedText kNotText{kLogForm, "Journal4", "is not a text file: left unchanged"};
// "Link to a file outside the project passed over:" + " " + link + " -> " + target
inline constexpr LocalisedText kLinkOutside{kLogForm, "Journal5",
                                            "Link to a file outside the project passed over:"};
// "Can not write" + " " + path + " (" + "error" + " " + code + ")"
inline constexpr LocalisedText kCannotWrite{kLogForm, "Logform48", "Can not write"};
inline constexpr LocalisedText kErrorLower{kLogForm, "Logform49", "error"};
// "Error at renaming of" + " " + path + " " + "to" + " " + backup, then " --- " + "Break"
inline constexpr LocalisedText kRenameTo{kLogForm, "Logform50", "to"};
inline constexpr LocalisedText kBreak{kLogForm, "Logform51", "Break"};
// "Include files nested deeper than" + " " + count + " " + "levels:" + " " + path
inline constexpr LocalisedText kIncludesTooDeep{kLogForm, "Logform52", "Include files nested deeper than"};
inline constexpr LocalisedText kLevelsColon{kLogForm, "Logform53", "levels:"};
// "   *** " + "//PROFILE-END missing in method:" + " " + method
inline constexpr LocalisedText kProfileEndMissing{kLogForm, "Logform54", "//PROFILE-END missing in method:"};
inline constexpr LocalisedText kUnitAborted{kLogForm, "Logform55", "Instrumentation of this unit aborted."};
// "No end found for" + " " + method + " " + "in" + " " + path + ": " + "file left unchanged"
inline constexpr LocalisedText kNoEndFor{kLogForm, "Logform56", "No end found for"};
inline constexpr LocalisedText kIn{kLogForm, "Logform57", "in"};
inline constexpr LocalisedText kFileLeftUnchanged{kLogForm, "Logform58", "file left unchanged"};
// "Routines and //PROFILE-BEGIN blocks nested deeper than" + " " + count + " " + "levels in" + " " + path
inline constexpr LocalisedText kBlocksTooDeep{kLogForm, "Logform59",
                                              "Routines and //PROFILE-BEGIN blocks nested deeper than"};
inline constexpr LocalisedText kLevelsIn{kLogForm, "Logform60", "levels in"};
// "Routines nested deeper than" + " " + count + " " + "levels in" + " " + path
//   + " (" + "line" + " " + n + "): " + "file left unchanged"
inline constexpr LocalisedText kRoutinesTooDeep{kLogForm, "Logform61", "Routines nested deeper than"};
inline constexpr LocalisedText kLine{kLogForm, "Logform62", "line"};
inline constexpr LocalisedText kNoEndInitialization{kLogForm, "Logform63",
                                                    "No end found for the initialization section of"};
inline constexpr LocalisedText kNoEndFinalization{kLogForm, "Logform64",
                                                  "No end found for the finalization section of"};
inline constexpr LocalisedText kCannotReadOptions{kLogForm, "Logform65", "Cannot read the project options:"};
// korvantis-cli instrument-file: what became of each file.
inline constexpr LocalisedText kPassedOver{kLogForm, "Logform66",
                                           "//PROFILE-NO in its first lines: passed over"};
inline constexpr LocalisedText kRoutinesInstrumented{kLogForm, "Logform67", "routine(s) instrumented"};
inline constexpr LocalisedText kNotAUnit{
    kLogForm, "Logform68", "left unchanged: not a unit, or a program that is not the main program"};
inline constexpr LocalisedText kLeftUnchanged{kLogForm, "Logform69", "left unchanged"};
inline constexpr LocalisedText kWriteProtectedLeftUnchanged{kLogForm, "Logform70",
                                                            "write-protected, left unchanged"};
inline constexpr LocalisedText kCannotWriteList{kLogForm, "Logform71", "Can not write the procedure list"};
inline constexpr LocalisedText kThreadsNote{
    kLogForm, "Logform72", "Note: the sources use threads (TThread); the runtime must be told so."};
// "   " + this + " " + path + " (" + "line" + " " + number + ")"
inline constexpr LocalisedText kKeptLookalike{kLogForm, "LogformKeptLookalike",
                                              "Kept as the user's own (looks like an inserted line):"};
inline constexpr LocalisedText kNotSubstituted{kLogForm, "LogformNotSubstituted",
                                               "Call left unchanged (no safe place for the probes):"};

// --- MainForm: message boxes and warning labels --------------------------
inline constexpr LocalisedText kThreadsBox1{kMainForm, "MsgBox1",
                                            "If your application contains threads, you should"};
inline constexpr LocalisedText kThreadsBox2{kMainForm, "MsgBox2",
                                            "check the option \"Testee contains threads\" !!!"};
inline constexpr LocalisedText kThreadsBox3{kMainForm, "MsgBox3", "Otherwise the results might be wrong."};
inline constexpr LocalisedText kSeeLog{kMainForm, "MsgBox4", "See Log for Warnings !!!"};
inline constexpr LocalisedText kNumberLimitBox1{
    kMainForm, "MsgBox5", "More than 65500 procedures, not all files have been instrumented !"};
inline constexpr LocalisedText kNumberLimitBox2{
    kMainForm, "MsgBox6", "Therefore, measurement results are not available for all procedures."};
inline constexpr LocalisedText kNumberLimitBox3{
    kMainForm, "MsgBox7", "Run times may contain times of uninstrumented child procedures."};
inline constexpr LocalisedText kReallyContinue{kMainForm, "MsgBox8", "Do you really want to continue ?"};
inline constexpr LocalisedText kNoDiskSpaceBox{kMainForm, "MsgBox9", "Not enough free disk space for instrumenting"};
// "Exe output directory does not exist !!!" (NoExeDir), a line break, then this.
inline constexpr LocalisedText kCreatedByCompilation{kMainForm, "MsgBox10", "Will be created by compilation !"};
inline constexpr LocalisedText kNoSelect{kMainForm, "NoSelect", "No project selected ! !"};
inline constexpr LocalisedText kNoDofFile{kMainForm, "NoDof1", "Project has no DOF-file, compile !"};
inline constexpr LocalisedText kNoBdsprojFile{kMainForm, "NoBdspr", "Project has no bdsproj-file, compile !"};
inline constexpr LocalisedText kNoDprojFile{kMainForm, "NoDproj", "Project has no dproj-file, compile !"};
inline constexpr LocalisedText kNoProfileSymbol{kMainForm, "NoPro1", "Please define the symbol PROFILE !"};
inline constexpr LocalisedText kNoProfileSymbol2{kMainForm, "NoPro3", "After that save project and compile!"};
inline constexpr LocalisedText kNoExeDir{kMainForm, "NoExeDir", "Exe output directory does not exist !!!"};
inline constexpr LocalisedText kUnknownUserConfig{kMainForm, "UnknownLab", "Unknown user configuration !"};
inline constexpr LocalisedText kUseRelease{kMainForm, "UseRelease", "Use release build for measuring RT !"};

// korvantis-cli run: a progress line per phase ("<phase> ... 1.2 s").
inline constexpr LocalisedText kPhaseInstrument{kMainForm, "RunPhase1", "Instrumenting the sources"};
inline constexpr LocalisedText kPhaseBuild{kMainForm, "RunPhase2", "Building with -dPROFILE"};
inline constexpr LocalisedText kPhaseProgram{kMainForm, "RunPhase3", "Running the program"};
inline constexpr LocalisedText kPhaseReport{kMainForm, "RunPhase4", "Reading the results"};
inline constexpr LocalisedText kPhaseClean{kMainForm, "RunPhase5", "Giving the sources back"};
inline constexpr LocalisedText kBuildFailed{kMainForm, "RunFail1", "The build failed; its messages:"};
inline constexpr LocalisedText kNeedsLazarusPackages{kMainForm, "RunFail3",
                                                     "fpc alone cannot build a project that needs the Lazarus packages"};
inline constexpr LocalisedText kNoResultsWritten{kMainForm, "RunFail2", "The program wrote no results."};
inline constexpr LocalisedText kSourcesKept{kMainForm, "RunKeep", "The sources stay instrumented (--keep)."};
inline constexpr LocalisedText kStoppedBySignal{kMainForm, "RunSignal", "Stopped by signal"};

// --- SaveForm: the backup question before an instrumenting run -------------
// Its caption is "Zantrovel - " + this.
inline constexpr LocalisedText kSaveFormCaption{kSaveForm, "Form", "Warning"};
inline constexpr LocalisedText kBackupQuestion1{kSaveForm, "Lab1",
                                                "Zantrovel will now insert statements for"};
inline constexpr LocalisedText kBackupQuestion2{kSaveForm, "Lab2", "runtime measurement into the source"};
inline constexpr LocalisedText kBackupQuestion3{kSaveForm, "Lab3",
                                                "code (project directory and search path)."};
inline constexpr LocalisedText kBackupQuestion4{kSaveForm, "Lab4", "It is strongly recommended to back up"};
inline constexpr LocalisedText kBackupQuestion5{kSaveForm, "Lab5", "the source code before profiling."};
inline constexpr LocalisedText kBackupQuestion6{kSaveForm, "Lab6", "Did you back up the source code ?"};

// Every entry above, for the checks below.
// clang-format off
inline constexpr std::array kAll = {
    kOutputDirectory1, kOutputDirectory1Fpc, kOutputDirectory2, kDirectoryMissing, kProfiling, kPostMortem, kCleaning,
    kDirectory, kExtraFiles1, kExtraFiles2, kExtraFiles3, kThreadsLog1, kThreadsLog2, kThreadsLog3,
    kMethodsInstrumented, kErrorCount, kConsoleNoOnlineWindow, kCannotBeInstrumented, kFile,
    kCannotBeOpened, kErrorColon, kNoDiskSpace, kEnvNotDefined, kBigEndianRejected, kRenameFailed,
    kError, kErrorAt, kNumberLimitLog1, kNumberLimitLog2, kNumberLimitLog3, kDeleted, kNoFilesFound,
    kCannotResolve, kDirectoryWriteProtected, kCannotFind, kCalledBy, kSplitDeclaration1,
    kSplitDeclaration2, kSplitDeclaration3, kIdleMethod1, kIdleMethod2, kIdleMethod3, kIdleMethod4,
    kIdleMethod5, kRestored1, kRestored2, kBackupExists, kAborted, kCompleted1, kCompleted2,
    kProjectBusy, kNotText, kLinkOutside, kCannotWrite, kErrorLower,
    kRenameTo, kBreak, kIncludesTooDeep, kLevelsColon, kProfileEndMissing, kUnitAborted, kNoEndFor,
    kIn, kFileLeftUnchanged, kBlocksTooDeep, kLevelsIn, kRoutinesTooDeep, kLine,
    kNoEndInitialization, kNoEndFinalization, kCannotReadOptions, kPassedOver,
    kRoutinesInstrumented, kNotAUnit, kLeftUnchanged, kWriteProtectedLeftUnchanged, kCannotWriteList,
    kThreadsNote, kThreadsBox1, kThreadsBox2, kThreadsBox3, kSeeLog, kNumberLimitBox1,
    kNumberLimitBox2, kNumberLimitBox3, kReallyContinue, kNoDiskSpaceBox, kCreatedByCompilation, kNoSelect, kNoDofFile, kNoBdsprojFile,
    kNoDprojFile, kNoProfileSymbol, kNoProfileSymbol2, kNoExeDir, kUnknownUserConfig, kUseRelease,
    kPhaseInstrument, kPhaseBuild, kPhaseProgram, kPhaseReport, kPhaseClean, kBuildFailed,
    kNeedsLazarusPackages, kNoResultsWritten, kSourcesKept, kStoppedBySignal,
    kSaveFormCaption, kBackupQuestion1, kBackupQuestion2, kBackupQuestion3, kBackupQuestion4,
    kBackupQuestion5, kBackupQuestion6,
    kKeptLookalike, kNotSubstituted,
};
// clang-format on

// Two texts under one key would share one translation.
consteval bool KeysAreUnique() {
  for (std::size_t i = 0; i < kAll.size(); ++i)
    for (std::size_t j = i + 1; j < kAll.size(); ++j)
      if (kAll[i].section == kAll[j].section && kAll[i].key == kAll[j].key) return false;
  return true;
}
static_assert(KeysAreUnique(), "a key is used twice in one section");

// The lookup turns "_" into a blank, in English too.
consteval bool NoUnderscoreInDefaults() {
  for (const LocalisedText& text : kAll)
    if (text.english.find('_') != std::string_view::npos) return false;
  return true;
}
static_assert(NoUnderscoreInDefaults(), "an English default holds \"_\"");

}  // namespace run_text
}  // namespace kv
