#pragma once
// Cleans one source file: every line an instrumentation inserted is dropped,
// every line it edited gets the user's text back, and the include files the
// file pulls in are cleaned with it. A file that was never instrumented comes
// out unchanged.
#include <string>

namespace kv {

class OpenedSource;
class RunLog;
struct InstrumentOptions;

// Rewrites `path` in place through its backup name. With
// options.keepFileDates the file gets back the last-write time it had before
// its first instrumentation (its TIME line counts the instrumentations, each
// of which made it 2 seconds newer), and so does each include file by its own
// TIME line. Returns kFileDone, kFileRejectedEncoding,
// kFileWriteProtected or a negative errno-style code of the file pair. With
// `opened` the file as the caller already opened (and perhaps began to read)
// it; its descriptor is used up.
int CleanFile(const std::string& path, const InstrumentOptions& options, RunLog& log,
              OpenedSource* opened = nullptr);

// The instrumentation count a TIME line of the header carries, or 0 when
// `line` is none.
int TimeCounterOf(const std::string& line);

}  // namespace kv
