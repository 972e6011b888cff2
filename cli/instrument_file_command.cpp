// korvantis-cli instrument-file: instruments the named Pascal files in place
// for profiling and appends their routines to a procedure list, for users
// who profile a few units and for tests.
#include <algorithm>
#include <charconv>
#include <filesystem>
#include <ostream>
#include <set>
#include <string>

#include "cli/command.h"
#include "common/ascii_text.h"
#include "common/run_texts.h"
#include "common/utf8_stream.h"
#include "instrumenter/file_instrumenter.h"
#include "instrumenter/file_pair.h"
#include "instrumenter/procedure_list.h"
#include "instrumenter/run_log.h"
#include "instrumenter/text_stream.h"
#include "project/source_kinds.h"

namespace kv::cli {
namespace {

namespace fs = std::filesystem;

constexpr const char* kHelp =
    "Usage: korvantis-cli instrument-file FILE... --list DIR/proflst.asc [OPTIONS]\n\n"
    "Inserts profiling probes into the Pascal source FILEs (units, .dpr programs and\n"
    "libraries, .dpk packages) in place. Each file is rewritten through its backup\n"
    "name (FILE_SAV); a file that cannot be instrumented stays as it was. Every probe\n"
    "line is guarded by {$IFDEF PROFILE}, so the sources still build unchanged\n"
    "without PROFILE. One procedure-list line per instrumented routine is appended to\n"
    "the list; entries of the same files from an earlier run are replaced, and their\n"
    "activation marks carried over. Instrumenting an instrumented file replaces its\n"
    "probes. A .dpr file named here is taken as the main program; a file with\n"
    "//PROFILE-NO in its first two lines is passed over.\n\n"
    "Options:\n"
    "  --list PATH            procedure list (proflst.asc) to append to; created with\n"
    "                         its first entry when missing (required)\n"
    "  --local-procedures     also instrument nested (local) routines\n"
    "  --assembler            also instrument asm bodies (32-bit x86 probes: only with\n"
    "                         --platform Win32)\n"
    "  --platform NAME        Win32 or Win64: the target; default the 64-bit host\n"
    "  --init-final           probe initialization and finalization sections\n"
    "  --permit-optim         keep the optimisation switch; without it {$O-} is set\n"
    "                         where optimisation is on\n"
    "  --keep-dates           do not change file dates: each instrumented file is\n"
    "                         exactly 2 seconds newer, with a TIME line counting runs\n"
    "  --write-protected      process read-only files too (they stay read-only)\n"
    "  --class-library NAME   vcl (Mevlor), clx (Mevlorc) or fmx (Mevlorf); default vcl\n"
    "  --ide-version CODE     version code of the IDE; above 7 inlining is switched\n"
    "                         off in instrumented files\n"
    "  --define SYMBOLS       conditional symbols defined for the files (blank, ',' or\n"
    "                         ';' separated; may be repeated)\n"
    "  --switches LIST        compiler switch states, e.g. O+,R- (letters A to Y)\n"
    "  --include-dir DIR      searched for include files after the including file's\n"
    "                         own directory (may be repeated)\n"
    "  --stamp N              the stamp written into every probe (0 to 65535; default:\n"
    "                         from the time of day)\n"
    "  --help                 show this text\n\n"
    "Exit status: 0 when every file was handled without errors, 1 when errors or\n"
    "warnings were logged, 2 for a usage error.\n";

// A RunLog that writes every appended line, followed by a newline, to one stream; the second
// argument of Append is ignored.
class StreamLog : public RunLog {
 public:
  explicit StreamLog(std::ostream& out) : out_(out) {}

 protected:
  void Append(std::string_view line, bool) override { out_ << line << '\n'; }

 private:
  std::ostream& out_;
};

// The whole text must be a number: "", "12x" and values out of int range all fail.
bool ParseInt(const std::string& text, int& value) {
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && ptr == text.data() + text.size();
}

// Separators (',', ' ', ';') are skipped, and every other character must start a pair of a letter
// A to Y, in either case, and '+' or '-'; "o+,R-" sets index 14 on and 17 off. A letter at the end
// without a sign fails, a later pair overrides an earlier one, and empty text succeeds without
// changing anything.
bool ParseSwitches(const std::string& text, SwitchStates& states) {
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c == ',' || c == ' ' || c == ';') {
      ++i;
      continue;
    }
    const char letter = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    if (letter < 'A' || letter > 'Y' || i + 1 >= text.size()) return false;
    const char state = text[i + 1];
    if (state != '+' && state != '-') return false;
    states[static_cast<std::size_t>(letter - 'A')] = state == '+' ? kSwitchOn : kSwitchOff;
    i += 2;
  }
  return true;
}

// A file whose first or second line says "//PROFILE-NO" is not to be touched.
bool OptedOut(const std::string& path) {
  // Each line is uppercased, so "//profile-no" matches anywhere in it; reading stops on an IO
  // error, so a file that cannot be read counts as not opted out.
  TTextStream reader(path, TTextStream::kReaderMode);
  std::string line;
  for (int i = 0; i < 2 && reader.IOResult == 0 && !reader.Eof(); ++i) {
    reader.ReadLn(line);
    for (char& c : line) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (line.find("//PROFILE-NO") != std::string::npos) return true;
  }
  return false;
}

}  // namespace

int RunInstrumentFileCommand(const Args& args, std::ostream& out, std::ostream& err) {
  InstrumentOptions options;
  std::string listPath;
  std::vector<std::string> files;
  int stamp = -1;
  bool platform32 = false;
  // Consumes the next argument as the option's value, advancing i past it; when no argument is
  // left, prints the error and returns false, which leads to exit 2.
  auto value = [&](std::size_t& i, const std::string& name, std::string& into) {
    if (i + 1 >= args.size()) {
      err << "korvantis-cli instrument-file: " << name << " needs a value\n";
      return false;
    }
    into = args[++i];
    return true;
  };
  // Arguments are handled in order: the first error returns at once, and --help returns 0 without
  // looking at any argument after it.
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    std::string v;
    if (a == "--help" || a == "-h") {
      out << kHelp;
      return 0;
    } else if (a == "--list") {
      if (!value(i, a, listPath)) return 2;
    } else if (a == "--local-procedures") {
      options.localProcedures = true;
    } else if (a == "--assembler") {
      options.assembler = true;
    } else if (a == "--init-final") {
      options.initializationFinalization = true;
    } else if (a == "--permit-optim") {
      options.permitOptimisation = true;
    } else if (a == "--keep-dates") {
      options.keepFileDates = true;
    } else if (a == "--write-protected") {
      options.processWriteProtected = true;
    } else if (a == "--platform") {
      if (!value(i, a, v)) return 2;
      const std::string upper = ToUpperAscii(v);
      if (upper != "WIN32" && upper != "WIN64") {
        err << "korvantis-cli instrument-file: --platform takes Win32 or Win64\n";
        return 2;
      }
      platform32 = upper == "WIN32";
    } else if (a == "--class-library") {
      if (!value(i, a, v)) return 2;
      if (v == "vcl") options.classLibrary = ClassLibrary::Vcl;
      else if (v == "clx") options.classLibrary = ClassLibrary::Clx;
      else if (v == "fmx") options.classLibrary = ClassLibrary::Fmx;
      else {
        err << "korvantis-cli instrument-file: --class-library takes vcl, clx or fmx\n";
        return 2;
      }
    } else if (a == "--ide-version") {
      if (!value(i, a, v)) return 2;
      if (!ParseInt(v, options.ideVersionCode)) {
        err << "korvantis-cli instrument-file: --ide-version takes a number\n";
        return 2;
      }
    } else if (a == "--define") {
      if (!value(i, a, v)) return 2;
      // Each value is added with a trailing blank, so "--define A,B --define C" gives "A,B C ".
      options.defines += v + " ";
    } else if (a == "--switches") {
      if (!value(i, a, v)) return 2;
      if (!ParseSwitches(v, options.switches)) {
        err << "korvantis-cli instrument-file: --switches takes letters with + or -, e.g. O+,R-\n";
        return 2;
      }
    } else if (a == "--include-dir") {
      if (!value(i, a, v)) return 2;
      options.includeDirs.push_back(v);
    } else if (a == "--stamp") {
      if (!value(i, a, v)) return 2;
      if (!ParseInt(v, stamp) || stamp < 0 || stamp > 65535) {
        err << "korvantis-cli instrument-file: --stamp takes a number from 0 to 65535\n";
        return 2;
      }
    } else if (a.starts_with("-")) {
      err << "korvantis-cli instrument-file: unknown option '" << a << "' (see --help)\n";
      return 2;
    } else {
      // A file named twice is instrumented once.
      std::string path = fs::absolute(a).lexically_normal().string();
      if (std::find(files.begin(), files.end(), path) == files.end()) files.push_back(path);
    }
  }
  // Checked only after every argument is parsed, so --assembler and --platform may come in either
  // order; without --platform the target is 64-bit.
  if (options.assembler && !platform32) {
    err << "korvantis-cli instrument-file: " << kAssemblerNeeds32BitTarget << '\n';
    return 2;
  }
  if (files.empty()) {
    err << "korvantis-cli instrument-file: no file given (see --help)\n";
    return 2;
  }
  if (listPath.empty()) {
    err << "korvantis-cli instrument-file: --list DIR/proflst.asc is required (see --help)\n";
    return 2;
  }

  InstrumentRun run;
  // stamp stays -1 unless --stamp was given.
  run.stamp = stamp >= 0 ? static_cast<std::uint16_t>(stamp) : StampNow();

  // The list keeps the entries of other files; those of the files named here
  // are replaced, and serve (with all others) for the activation marks.
  const std::set<std::string> named(files.begin(), files.end());
  std::vector<std::string> kept;
  std::error_code ec;
  // With the error_code overload, a failure while checking counts as a missing list.
  const bool listExists = fs::exists(listPath, ec);
  // highest starts at 1, so the first new routine number is at least 2.
  int highest = 1;
  if (listExists) {
    TUTF8Stream reader(listPath, 0);
    if (reader.IOResult != 0) {
      err << "korvantis-cli instrument-file: cannot read " << listPath << "\n";
      return 1;
    }
    std::string line;
    // Every parsed entry feeds run.previous, including those about to be dropped; entries of the
    // named files are dropped and do not raise highest, while other entries and unparsable lines
    // are kept as they are, so kept entries numbered up to 40 give routineCounter 41.
    while (!reader.Eof()) {
      reader.ReadLn(line);
      auto entry = ParseProcedureListLine(line);
      if (entry) {
        run.previous.Add(PreviousEntryFrom(*entry));
        if (named.count(entry->path)) continue;
        highest = std::max(highest, entry->number);
      }
      kept.push_back(line);
    }
  }
  // An empty list, or one whose every line was dropped, starts again with a first entry built for
  // the list's directory.
  if (kept.empty()) {
    kept.push_back(FirstProcedureListEntry(
        options.classLibrary, fs::absolute(listPath).parent_path().lexically_normal().string()));
  }
  run.routineCounter = highest + 1;
  // The list is written whole once every file is done.
  TUTF8Stream list(listPath, 2);
  for (const std::string& line : kept) list.WriteLn(line);
  run.listLines = static_cast<int>(kept.size());
  run.list = &list;

  StreamLog log(out);
  bool stop = false;
  for (const std::string& file : files) {
    if (stop) break;
    // Taken before each file so the routines instrumented in that file alone can be reported.
    const int countBefore = run.instrumentedCount;
    if (OptedOut(file)) {
      out << "   --- " << file << "\n      " << Localised(run_text::kPassedOver) << '\n';
      continue;
    }
    log.AddFileName("   --- " + file);
    // A .pp or .pas program is read as one by its heading.
    const bool program = FileKindOf(file) == FileKind::Program || HasProgramHeading(file);
    const int result = InstrumentFile(file, program, options, run, log);
    // Results that leave a file as it was move on to the next file; the number limit and any
    // unknown code set stop, which skips the remaining files but still writes the list.
    switch (result) {
      case kFileDone:
        out << "      " << run.instrumentedCount - countBefore << ' '
            << Localised(run_text::kRoutinesInstrumented) << '\n';
        break;
      case kFileLeftAsItWas:
        out << "      " << Localised(run_text::kNotAUnit) << '\n';
        break;
      case kFileRejectedEncoding:
        log.AddLine("*** " + Localised(run_text::kBigEndianRejected) + " " + file);
        break;
      case -kNotTextFile:
        log.AddLine("*** " + file + " " + Localised(run_text::kNotText));
        break;
      case kFileAborted:
        out << "      " << Localised(run_text::kLeftUnchanged) << '\n';
        break;
      case kFileWriteProtected:
        out << "      " << Localised(run_text::kWriteProtectedLeftUnchanged) << " (see --write-protected)\n";
        break;
      case kFileNumberLimit:
        log.AddLine("*** " + Localised(run_text::kNumberLimitLog1));
        log.AddLine("*** " + Localised(run_text::kNumberLimitLog2));
        log.AddLine("*** " + Localised(run_text::kNumberLimitLog3));
        stop = true;
        break;
      default:
        log.AddLine("*** " + Localised(run_text::kError) + " " + std::to_string(result) + " " +
                    Localised(run_text::kErrorAt) + " " + file);
        stop = true;
        break;
    }
  }
  // Write the list through a mode-1 stream so it is saved whole.
  {
    // Runs after the loop even when it stopped early, so the entries of the files already done are
    // written.
    TUTF8Stream writer(listPath, 1);
    writer.Write(list.Content());
    if (int rc = writer.Save(); rc != 0) {
      log.AddLine("*** " + Localised(run_text::kCannotWriteList) + " " + listPath + " (" +
                  Localised(run_text::kErrorLower) + " " + std::to_string(rc) + ")");
    }
  }
  out << "\n " << run.instrumentedCount << "  " << Localised(run_text::kMethodsInstrumented);
  const int problems = log.ProblemCount();
  if (problems > 0) out << ' ' << Localised(run_text::kErrorCount) << ' ' << problems;
  out << '\n';
  if (run.threadsUsed) {
    out << Localised(run_text::kThreadsNote) << '\n';
  }
  // Exit 1 when the log counted any problem; usage errors returned 2 earlier.
  return problems > 0 ? 1 : 0;
}

}  // namespace kv::cli
