#pragma once
// The results viewer window: ten pages of tables over one loaded run, the two
// bars with run navigation, and the Details page's search fields and sorts.
#include <array>
#include <functional>
#include <memory>

#include <QWidget>

#include "viewer/viewer_session.h"
#include "viewer/ui/bar_chart.h"
#include "viewer/ui/browser_window.h"
#include "viewer/ui/cache_hint_form.h"
#include "viewer/ui/history_window.h"
#include "viewer/ui/string_grid_plus.h"
#include "viewer/ui/time_stamp_warning.h"
#include "viewer/ui/window_texts.h"

class QCheckBox;
class QPagedPaintDevice;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace kv {
class SettingsStore;
}

namespace kv::ui {

class SourceNavigator;
class TCGForm;
class TElidingLabel;
class TViewForm;

// Pages in tab order.
enum Page : int {
  kDetailsPage,
  kMaxRTFullPage,
  kMaxRTShortPage,
  kMaxCallsFullPage,
  kMaxCallsShortPage,
  kMaxRTChildFullPage,
  kMaxRTChildShortPage,
  kClassesPage,
  kUnitsPage,
  kStartPointsPage,
  kPageCount
};

// Where the window's questions and messages go; a test replaces them.
struct ViewerDialogs {
  std::function<void(const QString& title, const QString& text)> message;
  // Returns true when the user asked not to be warned again.
  std::function<bool()> timeStampWarning;
  std::function<QString(const QString& title, const QString& directory, const QString& filter,
                        const QString& proposed)>
      saveFileName;
  std::function<bool(const QString& question)> confirm;
  std::function<void()> cacheWarning;
  static ViewerDialogs Interactive(TViewForm& form);
};

class TViewForm : public QWidget {
  Q_OBJECT
 public:
  explicit TViewForm(QWidget* parent = nullptr);
  ~TViewForm() override;

  ViewerSession& Session() { return session_; }
  ViewerDialogs& Dialogs() { return dialogs_; }
  // The grid font: `family` when it is installed and monospaced, else the
  // system's fixed font.
  void SetViewFont(const QString& family);

  // Takes the grid font, the hint switches and "Show hints" from `store`,
  // which then also receives the placement and switches the window writes.
  // Without a store the window keeps its defaults and writes nothing.
  void UseSettings(SettingsStore& store);
  // Moves and sizes the window (client area) as the settings say; "Load and
  // View" does this before it shows the window.
  void ApplyPlacement();
  // What the program writes when it ends: placement, cache hint and hints switches.
  void SaveSettingsAtEnd();

  // Loading and run navigation; each returns the loader's result code.
  int LadeDetails(const ViewRequest& request);
  int DoPrevious();
  int DoNext();
  int RunNr(int run);

  // Opens the method's source line (IDE add-in, else an editor); the
  // outcome shows in the status panel, a failure also as a message.
  void OpenSource(const std::string& unit, const std::string& klass, const std::string& method);
  // The IDE version chosen now (version code + 2); without it the stored
  // setting counts.
  std::function<int()> ideVersion;

  // Header click on the Details table: sort code 2..15, 17 or 18.
  void SortDetails(int code);
  // A left click at `x` (header viewport) sorts by the column under it unless
  // it is within 5 pixels of the column's left or 4 of its right edge, where
  // the user rather grabs the edge to resize.
  void HeaderClick(int x);

  // "Browser": the tree of the run's units, classes and methods, the Details
  // table in name order beside it.
  void ShowTree();
  // "Not called Methods".
  void ShowneverTree();

  // The keys of every text of the viewer and its windows; re-texting all of
  // them in the current language (a change of language).
  std::vector<TextKey> TextKeys() const;
  void SprachenEinstellen();
  // The viewer and the windows it owns.
  std::vector<QWidget*> Windows() const;
  // Writes the current page's table as CSV; returns ExportGrid's code.
  int ExportPage(int page, const std::string& fileName);
  // The current page's table as printed and exported.
  ResultGrid PageGrid(int page) const;
  // Prints pages first..last of a page's table report (a counting pass when
  // `countOnly`); returns the last page number.
  int PrintPage(int page, QPagedPaintDevice& device, bool fullColour, int first, int last,
                bool countOnly);
  // The whole report of a page as a PDF file; returns its page count, 0 on failure.
  int PrintPageToPdf(int page, const QString& fileName, bool fullColour);

  QTabWidget* Pages() const { return pages_; }
  TStringGridPlus* Grid(int page) const { return grids_[page]; }
  TPaintBoxG* Bars(int page) const { return bars_[page]; }
  QLineEdit* SearchField(int column) const { return search_[column - ColUnit]; }
  QCheckBox* MinMaxNet() const { return minMaxNet_; }
  QCheckBox* MinMaxChild() const { return minMaxChild_; }
  QCheckBox* MoreDetails() const { return moreDetails_; }
  QCheckBox* ShowHints() const { return showHints_; }
  QPushButton* PreviousButton() const { return previous_; }
  QPushButton* NextButton() const { return next_; }
  QPushButton* SaveHistoryButton() const { return saveHistory_; }
  QPushButton* ChangeSortButton(bool child) const { return child ? changeSortChild_ : changeSort_; }
  QLineEdit* RunField() const { return runField_; }
  QLabel* StatusPanel() const;
  QLabel* CommentPanel() const;
  QPushButton* BrowserButton() const { return browserButton_; }
  QPushButton* NeverCalledButton() const { return neverButton_; }
  TPTForm* Browser() const { return browser_; }
  TPTFormN* NeverCalledBrowser() const { return neverBrowser_; }
  TCacheForm* CacheHint() const { return cacheHint_; }
  TTSWarnForm* TimeStampWarningWindow() const { return tsWarn_; }
  QWidget* HistoryLegend(int page, bool slower) const;
  THistForm* HistoryWindow() const { return history_; }
  SourceNavigator* Navigator() const { return navigator_; }
  TCGForm* CallGraph() const { return callGraph_; }

  // Where "Save as History" and "Exp" propose to write (set by OpenViewer).
  QString exportDefault, historyDefault, historyBase;

 public slots:
  void PrintReport();       // color save mode
  void PrintColorReport();  // full color mode
  void CSVExport();
  void SaveAsHistory();

 protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  class Notifier;
  ViewerSession session_;
  WindowTexts texts_{"ViewForm"};
  WindowTexts hints_{"ViewHint"};
  ViewerDialogs dialogs_;
  SettingsStore* store_ = nullptr;
  std::unique_ptr<Notifier> notifier_;
  DetailsTableModel* details_ = nullptr;
  std::array<TStringGridPlus*, kPageCount> grids_{};
  std::array<TPaintBoxG*, kPageCount> bars_{};
  std::array<std::array<QWidget*, 2>, kPageCount> legends_{};  // faster, slower
  std::array<QLineEdit*, 3> search_{};
  QTabWidget* pages_ = nullptr;
  QCheckBox *minMaxNet_ = nullptr, *minMaxChild_ = nullptr;
  QCheckBox *moreDetails_ = nullptr, *showHints_ = nullptr;
  QPushButton *previous_ = nullptr, *next_ = nullptr, *saveHistory_ = nullptr;
  QPushButton *changeSort_ = nullptr, *changeSortChild_ = nullptr, *export_ = nullptr;
  QPushButton *print_ = nullptr, *printColour_ = nullptr;
  QPushButton *browserButton_ = nullptr, *neverButton_ = nullptr;
  QLineEdit* runField_ = nullptr;
  TElidingLabel *status_ = nullptr, *comment_ = nullptr;
  // The search fields' prompts in the current language.
  std::array<QString, 3> prompts_{};
  // The tables' hints in the current language (full and short tables).
  QString fullTableHint_, shortTableHint_;
  // The status panel's hint until a run is loaded.
  QString statusHint_;
  THistForm* history_ = nullptr;
  SourceNavigator* navigator_ = nullptr;
  TCGForm* callGraph_ = nullptr;
  TCacheForm* cacheHint_ = nullptr;
  TTSWarnForm* tsWarn_ = nullptr;
  TPTForm* browser_ = nullptr;
  TPTFormN* neverBrowser_ = nullptr;

  // The windows the viewer owns whose texts change with the language, in the
  // order they are re-texted; a new one is one more entry here.
  std::vector<std::pair<QWidget*, const WindowTexts*>> TextWindows() const;

  QWidget* MakeDetailsPage();
  QWidget* MakeRankingPage(int page);
  QWidget* MakeLegends(int page, bool onePercent);
  QWidget* MakeUpperBar();
  QWidget* MakeLowerBar();
  void AfterLoad(int code);
  void MausLos(int page, int row, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
  void ShowRuntimeHistory(int page, int row);
  void PrintWithDialog(bool fullColour);
  void MinMaxRTOnOff();
  void DetCheck();
  void HintsOnOff();
  void Tabwechsel();
  void SearchKey(int column, QKeyEvent* key);
  void SearchClick(int column);
  void RunSearch(int column, int startRow, bool keepSelectionWhenNone);
  void SelectTreeRow(const BrowserSelection& selection);
  // The status panel's text for a moment (a step that takes a while).
  void ShowStatus(const QString& text);
  void SetStatusToRunText();
  void ShowStatusHint();
  void RetextHeaders();
  void SetMinimumSize();
};

}  // namespace kv::ui
