/*
 * Strips an earlier instrumentation from one file in place. The insertion remover drops the
 * inserted lines, and each line that survives is written back and scanned by a plain line cleaner.
 * Where the cleaner finds an include, that include file is cleaned in the same pass. Dropped TIME
 * lines give the instrumentation count, which sets the file date back when dates are kept. A
 * write-protected file is made writable and is protected again on every exit after that point.
 */
#include "instrumenter/file_cleaning.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>

#include "instrumenter/file_instrumenter.h"
#include "instrumenter/include_files.h"
#include "instrumenter/insertion_removal.h"
#include "instrumenter/line_cleaner.h"
#include "instrumenter/line_source.h"
#include "instrumenter/opened_source.h"
#include "instrumenter/run_log.h"
#include "instrumenter/text_stream.h"

namespace kv {

int TimeCounterOf(const std::string& line) {
  std::size_t from = std::string::npos;
  // The two markers are 24 and 23 characters long, and at most 9 digits after them are read, so
  // "{$IFDEF PROFILE} //TIME=12 {" gives 12; a marker with no digit after it gives 0.
  if (auto p = line.find("{$IFDEF PROFILE} //TIME="); p != std::string::npos) from = p + 24;
  else if (auto q = line.find("{$IFDEF PROFILE} {TIME="); q != std::string::npos) from = q + 23;
  if (from == std::string::npos) return 0;
  int n = 0;
  std::size_t i = from;
  for (; i < line.size() && i < from + 9 && line[i] >= '0' && line[i] <= '9'; ++i) {
    n = n * 10 + (line[i] - '0');
  }
  return i == from ? 0 : n;
}

int CleanFile(const std::string& path, const InstrumentOptions& options, RunLog& log,
              OpenedSource* opened) {
  struct stat st {};
  if (opened != nullptr) {
    st = opened->status();
  } else if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
    // A stat that succeeds on a non-regular file need not set errno, so EINVAL is used when errno
    // is zero.
    return -(errno != 0 ? errno : EINVAL);
  }
  bool readOnlyRemoved = false;
  if ((st.st_mode & 0222) == 0) {
    if (!options.processWriteProtected) return kFileWriteProtected;
    if (::chmod(path.c_str(), st.st_mode | S_IWUSR) != 0) return -errno;
    readOnlyRemoved = true;
  }
  auto restoreReadOnly = [&] {
    struct stat now {};
    if (readOnlyRemoved && ::stat(path.c_str(), &now) == 0) ::chmod(path.c_str(), now.st_mode & ~0222);
  };

  FilePair files;
  if (int rc = files.Open(path, log, opened); rc != 0) {
    restoreReadOnly();
    if (rc == -TTextStream::kUtf16BigEndian || rc == -TTextStream::kUtf16OddLength) {
      return kFileRejectedEncoding;
    }
    return rc;
  }
  int timeCounter = 0;
  int result = kFileDone;
  {
    LineSource source(log);
    IncludeFiles includes(source, log, options, IncludePass::Cleaning);
    includes.StartFile(std::filesystem::absolute(path).parent_path().string());
    source.StartFile(std::move(files));
    LineCleaner cleaner;
    cleaner.StartFile();
    InsertionRemover remover(source, log);
    // The TIME lines dropped: the file's own, and those of its include files.
    auto noteTimeLine = [&](const std::string& dropped) {
      const int counter = TimeCounterOf(dropped);
      if (counter == 0) return;
      // Inside an include file the count belongs to that file; the main file keeps the first
      // nonzero count it meets.
      if (source.CurrentLevel() > 0) includes.NoteTimeCounter(counter);
      else if (timeCounter == 0) timeCounter = counter;
    };
    std::string line;
    std::string cleaned;
    LineEnd end;
    while (remover.Read(line, end, noteTimeLine)) {
      source.WriteLine(line, end);
      const std::size_t include = cleaner.CleanPlain(line, cleaned);
      if (include != std::string::npos) includes.StarteIncDatei(IncludeName(line, include));
    }
    const int closed = source.FinishFile(true);
    // Include files are finished as kept only when the main file closed without error, and the
    // first error found becomes the result.
    const int includesClosed = includes.FinishFile(closed == 0);
    if (closed != 0) result = closed;
    else if (includesClosed != 0) result = includesClosed;
  }
  if (result == kFileDone && options.keepFileDates) {
    std::timespec times[2];
    times[0].tv_nsec = UTIME_OMIT;
    times[1] = st.st_mtim;
    // Each instrumentation made the file 2 seconds newer.
    times[1].tv_sec -= 2 * static_cast<std::time_t>(timeCounter);
    ::utimensat(AT_FDCWD, path.c_str(), times, 0);
  }
  restoreReadOnly();
  return result;
}

}  // namespace kv
