// korvantis-cli scan: shows how the instrumenter reads Pascal sources, line by
// line — the cleaned line its recognisers search, which lines are inactive
// under the given defines, and the include files named.
#include <iomanip>
#include <ostream>
#include <string>

#include "cli/command.h"
#include "instrumenter/conditional_evaluator.h"
#include "instrumenter/line_cleaner.h"
#include "instrumenter/text_stream.h"
#include "project/compiler_switch_table.h"
#include "project/free_pascal_symbols.h"

namespace kv::cli {
namespace {

// Printed whole by --help or -h.
constexpr const char* kScanHelp =
    "Usage: korvantis-cli scan [--define SYMBOLS]... [--plain] [--summary] FILE...\n\n"
    "Shows each line of the Pascal source FILEs as the instrumenter sees it: the\n"
    "cleaned line (comments, string contents, directives and inactive text blanked),\n"
    "'-' before lines inside inactive conditional regions, and the include files named.\n\n"
    "Options:\n"
    "  --define SYMBOLS  conditional symbols defined for the files (blank, ',' or ';'\n"
    "                    separated; may be repeated), like the project's defines\n"
    "  --compiler fpc    also the symbols the installed fpc defines by itself (FPC,\n"
    "                    VER3_2, FPC_FULLVERSION for $IF, CPU64, LINUX, ...)\n"
    "  --mode MODE       with --compiler fpc: the mode's symbol (FPC_OBJFPC, ...)\n"
    "  --plain           clean as the cleaning pass does (no conditional evaluation)\n"
    "  --summary         print only the per-file summary\n"
    "  --help            show this text\n";

// Settings shared by every file of one run. defines collects each --define value followed by a
// blank, so repeats simply join: "--define A,B --define C" gives "A,B C ".
struct ScanOptions {
  std::string defines;
  bool plain = false;
  bool summaryOnly = false;
};

// Counts for one file, printed in its summary line after its last line.
struct FileSummary {
  int lines = 0;
  int inactiveLines = 0;
  int includes = 0;
};

// IsUniCode is tested first, so a reader with both flags set is reported as UTF-16 LE.
const char* EncodingName(const TTextStream& reader) {
  if (reader.IsUniCode) return "UTF-16 LE";
  if (reader.HasHeader) return "UTF-8 with mark";
  return "no mark, bytes as they are";
}

// Writes the file's numbered cleaned lines, its include names and a summary to out. Returns 1 when
// the file is big-endian UTF-16 or cannot be read, and 0 otherwise, so the caller can OR the
// results together.
int ScanFile(const std::string& path, const ScanOptions& options, std::ostream& out,
             std::ostream& err) {
  TTextStream reader(path, TTextStream::kReaderMode);
  // Tested before the general non-zero check so that this case gets its own message instead of an
  // error number.
  if (reader.IOResult == TTextStream::kUtf16BigEndian) {
    err << "korvantis-cli: " << path << ": UCS 2 Big Endian not supported\n";
    return 1;
  }
  if (reader.IOResult != 0) {
    err << "korvantis-cli: " << path << ": cannot read the file (error " << reader.IOResult
        << ")\n";
    return 1;
  }
  // A fresh evaluator and cleaner for each file, so defines, switch states and open conditionals
  // start over at every file.
  ConditionalEvaluator evaluator;
  evaluator.StartFile(options.defines, UnknownSwitchStates());
  LineCleaner cleaner;
  cleaner.StartFile();

  out << path << " (" << EncodingName(reader) << ")\n";
  FileSummary summary;
  std::string line, cleaned;
  while (!reader.Eof()) {
    reader.ReadLn(line);
    ++summary.lines;
    // Sampled before cleaning, because cleaning this line may process a directive that changes the
    // state.
    const bool inactiveBefore = !options.plain && evaluator.Inactive();
    const std::size_t include = options.plain ? cleaner.CleanPlain(line, cleaned)
                                              : cleaner.CleanFull(line, evaluator, cleaned);
    // A line counts as inactive only when it is inactive both before and after cleaning. So an
    // $IFDEF that starts an inactive region, or the line that ends one, is shown as active. With
    // --plain, inactiveBefore is false and no line is ever counted.
    const bool inactive = inactiveBefore && evaluator.Inactive();
    if (inactive) ++summary.inactiveLines;
    if (!options.summaryOnly) {
      // The line number is right-aligned in six columns, followed by " - " or three blanks, so the
      // cleaned text lines up either way.
      out << std::setw(6) << summary.lines << (inactive ? " - " : "   ") << cleaned << '\n';
    }
    // The cleaner returns a position in the raw line, or npos when there is no include.
    // IncludeName therefore reads the name from the raw line, since the cleaned copy has its
    // directives blanked.
    if (include != std::string::npos) {
      ++summary.includes;
      if (!options.summaryOnly) out << "       include: " << IncludeName(line, include) << '\n';
    }
  }
  // Written in every mode, --summary included.
  out << "  " << summary.lines << " lines, " << summary.inactiveLines << " inactive, "
      << summary.includes << " include directive(s)";
  if (cleaner.ThreadsUsed()) out << ", uses threads";
  if (evaluator.SymbolSetOverflowed()) out << ", too many symbols (some ignored)";
  if (evaluator.DepthOverflowed()) out << ", conditions nested too deep (taken as true)";
  out << '\n';
  return 0;
}

}  // namespace

// Parses all options in one pass, with files and options in any order, and then scans each file in
// turn. Returns 0 for --help, 2 for a usage error before any file is read, and otherwise 0 or 1
// from the scans.
int RunScanCommand(const Args& args, std::ostream& out, std::ostream& err) {
  ScanOptions options;
  std::vector<std::string> files;
  bool freePascal = false;
  std::string mode;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--help" || a == "-h") {
      out << kScanHelp;
      return 0;
    } else if (a == "--define" || a == "-d") {
      if (i + 1 >= args.size()) {
        err << "korvantis-cli scan: --define needs a value\n";
        return 2;
      }
      // ++i consumes the value so that it is not also taken as a file name.
      options.defines += args[++i] + " ";
    } else if (a.starts_with("--define=")) {
      // substr(9) skips the nine characters of "--define=".
      options.defines += a.substr(9) + " ";
    } else if (a == "--compiler" || a == "--mode") {
      if (i + 1 >= args.size()) {
        err << "korvantis-cli scan: " << a << " needs a value\n";
        return 2;
      }
      const std::string& v = args[++i];
      if (a == "--mode") {
        // An unknown mode name comes back empty and is reported as a usage error.
        mode = CanonicalCompilerMode(v);
        if (mode.empty()) {
          err << "korvantis-cli scan: --mode takes delphi, objfpc, fpc or tp\n";
          return 2;
        }
      } else if (v == "fpc") {
        freePascal = true;
      } else if (v != "delphi") {
        err << "korvantis-cli scan: --compiler takes fpc or delphi\n";
        return 2;
      }
    } else if (a == "--plain") {
      options.plain = true;
    } else if (a == "--summary") {
      options.summaryOnly = true;
    } else if (a.starts_with("-")) {
      err << "korvantis-cli scan: unknown option '" << a << "' (see --help)\n";
      return 2;
    } else {
      files.push_back(a);
    }
  }
  if (files.empty()) {
    err << "korvantis-cli scan: no file given (see --help)\n";
    return 2;
  }
  // Added only after all options are read, so --mode counts whether it comes before or after
  // "--compiler fpc". Without that option, --mode changes nothing.
  if (freePascal) options.defines += FreePascalBaseSymbols(AskFreePascal(), mode);
  int status = 0;
  // Every file is scanned even after a failure, and the OR keeps status at 1 once any file has
  // failed.
  for (const std::string& f : files) status |= ScanFile(f, options, out, err);
  return status;
}

}  // namespace kv::cli
