#pragma once
// Removing methods from a loaded run: those shorter than the exclusion threshold
// and those outside the name filter. Call-graph entries naming a removed method
// are pointed at the "filtered out" placeholder first, so no entry dangles.
#include <string>
#include <string_view>

#include "viewer/run_model.h"

namespace kv {

// Both return the number of methods removed.
int FilterShortMethods(RunModel& model, LoadNotifier& notifier);
int ApplyNameFilter(RunModel& model, LoadNotifier& notifier);

// "*text" matches anywhere; "text*..." and "text" match at the start; any case.
bool NameFilterMatches(std::string_view filter, std::string_view method);

}  // namespace kv
