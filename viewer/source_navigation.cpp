/*
 * Opens a navigation text at its source line. It first asks the development environment's add-in
 * through RequestIdeNavigation and, when the add-in answers, activates the window it reports.
 * Otherwise it splits the text into file and line and hands them to OpenInEditor.
 */
#include "viewer/source_navigation.h"

#include "platform/window_activation.h"
#include "viewer/ide_navigation.h"
#include "viewer/source_editor.h"
#include "viewer/source_location.h"

namespace kv {

NavigationOutcome OpenSourceLocation(const std::string& navigationText, int windowNumber,
                                     const std::string& configuredEditor, int timeoutMs) {
  const IdeRequestResult ide = RequestIdeNavigation(windowNumber, navigationText, timeoutMs);
  if (ide.status == IdeRequestStatus::answered) {
    // An answer with window id 0 still counts as success; only the activation step is skipped.
    if (ide.windowId == 0) return {true, ide.message + "; no window to activate"};
    return {true, ide.message + "; " + ActivateWindow(ide.windowId).message};
  }
  // No add-in (or one that failed): the editor, saying why when the add-in
  // was there but did not help.
  const std::string before = ide.status == IdeRequestStatus::notListening ? "" : ide.message + ". ";
  const std::optional<SourcePosition> position = SplitNavigationText(navigationText);
  if (!position) return {false, before + "No file and line in \"" + navigationText + "\""};
  const SourceOpening opening = OpenInEditor(*position, configuredEditor);
  return {opening.ok, before + opening.message};
}

}  // namespace kv
