/*
 * Chooses and starts an outside command that opens a source file at a line. ConfiguredEditor picks
 * the KORVANTIS_EDITOR command from the environment or the stored setting. ChooseEditorCommand
 * turns that command into an argument list, or else falls back to $VISUAL or $EDITOR run in a
 * terminal, and last to xdg-open. OpenInEditor maps the position to a path on disk, checks that
 * the file is there, starts the chosen command detached and words the result for the user. A
 * command with an empty argv carries the reason in `problem`, and OpenInEditor stops on it before
 * starting anything.
 */
#include "viewer/source_editor.h"

#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <optional>

#include "platform/child_process.h"
#include "platform/command_words.h"
#include "platform/wine_prefix.h"

namespace kv {
namespace {

// An unset variable and one set to an empty text both give "", so every caller treats them alike.
std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

// One word with %f and %l replaced; `sawFile` is set when it held a %f.
std::string Substitute(const std::string& word, const std::string& file, int line, bool& sawFile) {
  std::string out;
  for (std::size_t i = 0; i < word.size(); ++i) {
    // A '%' as the last character is copied as it is. An unknown code such as "%x" is kept whole,
    // as "%x".
    if (word[i] != '%' || i + 1 == word.size()) {
      out += word[i];
      continue;
    }
    // The pre-increment uses up the code character, so the loop does not visit it again.
    const char code = word[++i];
    if (code == 'f') {
      out += file;
      sawFile = true;
    } else if (code == 'l') {
      out += std::to_string(line);
    } else if (code == '%') {
      out += '%';
    } else {
      out += '%';
      out += code;
    }
  }
  return out;
}

EditorCommand NoCommand(std::string how, std::string problem) {
  // The empty argv is the failure mark that OpenInEditor tests.
  return EditorCommand{{}, std::move(how), std::move(problem)};
}

// The words of a command line; nothing when it is empty or malformed.
std::optional<std::vector<std::string>> WordsOf(const std::string& value) {
  std::optional<std::vector<std::string>> words = SplitCommandWords(value);
  // A line that splits into no words, such as one of blanks only, is rejected the same way as a
  // malformed one.
  if (words && words->empty()) return std::nullopt;
  return words;
}

}  // namespace

std::string ConfiguredEditor(std::string_view storedSetting) {
  const std::string fromEnvironment = Environment("KORVANTIS_EDITOR");
  // A non-empty environment value beats the stored setting; an empty one counts as unset.
  return fromEnvironment.empty() ? std::string(storedSetting) : fromEnvironment;
}

EditorCommand ChooseEditorCommand(std::string_view configured, const std::string& file, int line) {
  // A non-empty configured command is final: if it does not parse, $VISUAL and $EDITOR are not
  // tried.
  if (!configured.empty()) {
    std::optional<std::vector<std::string>> words = WordsOf(std::string(configured));
    if (!words) return NoCommand("KORVANTIS_EDITOR", "KORVANTIS_EDITOR is not a usable command line");
    EditorCommand command{{}, "KORVANTIS_EDITOR", {}};
    bool sawFile = false;
    for (const std::string& word : *words) command.argv.push_back(Substitute(word, file, line, sawFile));
    if (!sawFile) command.argv.push_back(file);
    return command;
  }
  // $VISUAL is checked before $EDITOR and the first non-empty one decides; if that one is
  // malformed, the search stops instead of moving to the next.
  for (const char* variable : {"VISUAL", "EDITOR"}) {
    const std::string value = Environment(variable);
    if (value.empty()) continue;
    const std::string how = std::string("$") + variable;
    std::optional<std::vector<std::string>> editor = WordsOf(value);
    if (!editor) return NoCommand(how, how + " is not a usable command line");
    std::vector<std::string> terminal;
    if (const std::string chosen = Environment("TERMINAL"); !chosen.empty()) {
      std::optional<std::vector<std::string>> words = WordsOf(chosen);
      if (!words) return NoCommand(how, "$TERMINAL is not a usable command line");
      terminal = std::move(*words);
    } else if (FindInPath("x-terminal-emulator")) {
      terminal = {"x-terminal-emulator"};
    } else {
      // The loop is left, not continued, because $EDITOR would need the same missing terminal.
      break;  // no terminal to run it in: the desktop's opener instead
    }
    EditorCommand command{std::move(terminal), how + " in a terminal", {}};
    command.argv.push_back("-e");
    command.argv.insert(command.argv.end(), editor->begin(), editor->end());
    // "+<line> <file>" is what vi, Vim, Emacs, nano and micro understand.
    command.argv.push_back("+" + std::to_string(line));
    command.argv.push_back(file);
    return command;
  }
  // xdg-open gets only the file, so the line number is not passed on.
  if (FindInPath("xdg-open")) return EditorCommand{{"xdg-open", file}, "the desktop's default application", {}};
  return NoCommand("", "No editor is set up: set KORVANTIS_EDITOR (for example \"code -g %f:%l\")");
}

SourceOpening OpenInEditor(const SourcePosition& position, std::string_view configured) {
  const std::string path = PathOnDisk(WinePrefixDirectory(), position.file);
  const std::string where = path + ":" + std::to_string(position.line);
  struct stat st {};
  // A failed stat or a path that is not a regular file, such as a directory, ends here, before any
  // command is chosen.
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
    std::string message = "The source file " + position.file;
    // The message names the mapped path as well, but only when mapping changed it.
    if (path != position.file) message += " (" + path + ")";
    return SourceOpening{false, message + " does not exist"};
  }
  const EditorCommand command = ChooseEditorCommand(configured, path, position.line);
  if (command.argv.empty()) return SourceOpening{false, "Cannot open " + where + ": " + command.problem};
  // A non-zero result from StartDetached is handed to strerror for the message; zero counts as
  // started.
  if (const int err = StartDetached(command.argv); err != 0) {
    return SourceOpening{false, "Cannot open " + where + ": " + command.argv[0] + " (" + command.how +
                                    ") could not be started: " + std::strerror(err)};
  }
  return SourceOpening{true, "Opened " + where + " with " + command.argv[0] + " (" + command.how + ")"};
}

}  // namespace kv
