#pragma once
// The loader's texts in the viewer's status panel, with the keys a language
// file translates them under (the viewer's section). The texts of damaged
// files name files, lines and fields and stay as they are.
#include <array>

#include "common/run_texts.h"

namespace kv::load_text {

inline constexpr std::string_view kViewForm = "ViewForm";

inline constexpr LocalisedText kLoading{kViewForm, "Status2", " Loading"};
inline constexpr LocalisedText kRetrievingHistory{kViewForm, "Status3", " Retrieving history data"};
inline constexpr LocalisedText kSorting{kViewForm, "Status4", " Sorting"};
inline constexpr LocalisedText kPreparingTables{kViewForm, "Status5", " Preparing tables"};
inline constexpr LocalisedText kFilteringShort{kViewForm, "Status6", " Filtering out small runtime routines"};
inline constexpr LocalisedText kFilteringByName{kViewForm, "Status7", " Filtering out according to filter"};
inline constexpr LocalisedText kDeletingFiltered{kViewForm, "Status8", " Deleting methods filtered out"};
inline constexpr LocalisedText kPreparingNeverCalled{kViewForm, "Status9", "Preparing tables ..."};
inline constexpr LocalisedText kSortingNeverCalled{kViewForm, "Status10", "Sorting ..."};
inline constexpr LocalisedText kPreparingCallGraph{kViewForm, "Status11", "Preparing call graph ..."};
// CPU text + " " + "Total RT" + ": " + time, and " ( + " + "Wait time" + ": " + time + ")".
inline constexpr LocalisedText kTotalRT{kViewForm, "TotalRT", "Total RT"};
inline constexpr LocalisedText kWaitTime{kViewForm, "WaitTime", "Wait time"};

inline constexpr std::array kAll = {kLoading,         kRetrievingHistory,    kSorting,
                                    kPreparingTables, kFilteringShort,       kFilteringByName,
                                    kDeletingFiltered, kPreparingNeverCalled, kSortingNeverCalled,
                                    kPreparingCallGraph, kTotalRT,           kWaitTime};

}  // namespace kv::load_text
