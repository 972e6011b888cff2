/*
 * Declares the localisation entries of the loader's status panel and of the "Load and View"
 * messages. Each LocalisedText pairs a section, a key and the English default text. Texts that
 * span several lines are arrays with one key per line. kAll and kMessages list one section's
 * entries each.
 */
#pragma once
// The loader's texts in the viewer's status panel, and the messages of "Load
// and View", with the keys a language file translates them under. The texts
// of damaged files name files, lines and fields and stay as they are.
#include <array>

#include "common/run_texts.h"

namespace kv::load_text {

// The section that the status texts, the totals and the two multi-line load messages are stored
// under.
inline constexpr std::string_view kViewForm = "ViewForm";

// Status2 to Status8 begin with a space and Status9 to Status11 end with "..." instead. Both are
// part of the default text a translation replaces.
inline constexpr LocalisedText kLoading{kViewForm, "Status2", " Loading"};
inline constexpr LocalisedText kRetrievingHistory{kViewForm, "Status3", " Retrieving history data"};
inline constexpr LocalisedText kSorting{kViewForm, "Status4", " Sorting"};
inline constexpr LocalisedText kPreparingTables{kViewForm, "Status5", " Preparing tables"};
inline constexpr LocalisedText kFilteringShort{kViewForm, "Status6", " Filtering out small runtime routines"};
inline constexpr LocalisedText kFilteringByName{kViewForm, "Status7", " Filtering out according to filter"};
inline constexpr LocalisedText kDeletingFiltered{kViewForm, "Status8", " Deleting methods filtered out"};
// These three keys continue the Status numbering but are separate entries from kPreparingTables
// and kSorting.
inline constexpr LocalisedText kPreparingNeverCalled{kViewForm, "Status9", "Preparing tables ..."};
inline constexpr LocalisedText kSortingNeverCalled{kViewForm, "Status10", "Sorting ..."};
inline constexpr LocalisedText kPreparingCallGraph{kViewForm, "Status11", "Preparing call graph ..."};
// CPU text + " " + "Total RT" + ": " + time, and " ( + " + "Wait time" + ": " + time + ")".
inline constexpr LocalisedText kTotalRT{kViewForm, "TotalRT", "Total RT"};
// The wait time is the part shown in parentheses after the total RT.
inline constexpr LocalisedText kWaitTime{kViewForm, "WaitTime", "Wait time"};

// Messages of the load, one key per line; a blank line between the parts.
inline constexpr std::array kThreadsMessage = {
    LocalisedText{kViewForm, "ThreadMsg1", "Your application seems to contain threads !"},
    LocalisedText{kViewForm, "ThreadMsg2", "You need to check the option"},
    LocalisedText{kViewForm, "ThreadMsg3", "\"Testee contains threads\""},
    LocalisedText{kViewForm, "ThreadMsg4", "to get correct results !!!"},
};
// Eight lines under UndefMsg1 to UndefMsg8, joined into one message.
inline constexpr std::array kUndefinedMessage = {
    LocalisedText{kViewForm, "UndefMsg1", "Undefined method found. This means that a profiled"},
    LocalisedText{kViewForm, "UndefMsg2", "DCU-file exists but the appropriate PAS- or INC-"},
    LocalisedText{kViewForm, "UndefMsg3", "file was NOT processed at last profiler run !!!"},
    LocalisedText{kViewForm, "UndefMsg4", "Possible reasons: file is missing, write-protected"},
    LocalisedText{kViewForm, "UndefMsg5", "or excluded. Files that are to be excluded from"},
    LocalisedText{kViewForm, "UndefMsg6", "measurement have to be cleaned before exclusion,"},
    LocalisedText{kViewForm, "UndefMsg7", "otherwise the measurement results for other files"},
    LocalisedText{kViewForm, "UndefMsg8", "or methods are missing !!!"},
};

// Twelve single ViewForm texts. The threads and undefined-method arrays are not part of this list.
inline constexpr std::array kAll = {kLoading,         kRetrievingHistory,    kSorting,
                                    kPreparingTables, kFilteringShort,       kFilteringByName,
                                    kDeletingFiltered, kPreparingNeverCalled, kSortingNeverCalled,
                                    kPreparingCallGraph, kTotalRT,           kWaitTime};

// "Load and View" is a command of the main window: its messages are the main
// window's. Messages of several lines are joined from their lines.
inline constexpr std::string_view kMainForm = "MainForm";

// ViewMsg1 and ViewMsg2 are the two lines of one message.
inline constexpr LocalisedText kStillStoring1{kMainForm, "ViewMsg1", "Testee still storing results,"};
inline constexpr LocalisedText kStillStoring2{kMainForm, "ViewMsg2", "try later !"};
inline constexpr LocalisedText kWrongIndex{kMainForm, "ViewMsg3", "Wrong value for OTHER computers speed index"};
inline constexpr LocalisedText kWrongSpeed{kMainForm, "ViewMsg4", "Wrong value for Speed"};
// The key's default text is kept exactly as written, including its spelling.
inline constexpr LocalisedText kOpenedByTestee{kMainForm, "ViewMsg5", "Result file opend by testee, try later!"};
inline constexpr LocalisedText kOldVersion{kMainForm, "ViewMsg6", "Error, result file from version < 13.0"};
inline constexpr LocalisedText kHistoryError{kMainForm, "ViewMsg7", "Error in History File"};
inline constexpr LocalisedText kFileAccess{kMainForm, "ViewMsg8", "Error at file access"};
// Six lines under ViewMsg9 to ViewMsg14: the first states that the file is empty, and the rest are
// possible causes phrased as questions.
inline constexpr std::array kFileEmpty = {
    LocalisedText{kMainForm, "ViewMsg9", "File empty !"},
    LocalisedText{kMainForm, "ViewMsg10", "Measurement not started ?"},
    LocalisedText{kMainForm, "ViewMsg11", "\"Deact. methods consuming < 1 \xC2\xB5s\" checked ?"},
    LocalisedText{kMainForm, "ViewMsg12", "No method in main thread executed"},
    LocalisedText{kMainForm, "ViewMsg13", "and \"Main thread only\" checked ?"},
    LocalisedText{kMainForm, "ViewMsg14", "Write protection on exe-directory ?"},
};

// All fourteen MainForm keys, ViewMsg1 to ViewMsg14. kFileEmpty's six lines are listed one by one
// because they form an array of their own.
inline constexpr std::array kMessages = {kStillStoring1, kStillStoring2, kWrongIndex,   kWrongSpeed,
                                         kOpenedByTestee, kOldVersion,   kHistoryError, kFileAccess,
                                         kFileEmpty[0],  kFileEmpty[1],  kFileEmpty[2], kFileEmpty[3],
                                         kFileEmpty[4],  kFileEmpty[5]};

}  // namespace kv::load_text
