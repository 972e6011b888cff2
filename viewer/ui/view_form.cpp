/*
 * Builds the viewer's main window: one tab per result page, each holding a TStringGridPlus over a
 * table model, with two button bars under the tabs. Loads go through session_, and AfterLoad then
 * refreshes every model, chart, panel, button and legend from session_.model. Grid clicks arrive
 * as RowClicked, and MausLos routes them to the source navigator, the runtime history window or
 * the call graph. The Details page adds header sorting and search fields through eventFilter.
 * Every visible text is bound to a key in texts_ or hints_, so SprachenEinstellen can retext this
 * window and its satellite windows together.
 */
#include "viewer/ui/view_form.h"

#include <filesystem>

#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "platform/settings_store.h"
#include "viewer/details_table.h"
#include "viewer/history_file.h"
#include "viewer/load_texts.h"
#include "viewer/result_loader.h"
#include "viewer/table_search.h"
#include "viewer/ui/cache_hint_form.h"
#include "viewer/ui/call_graph_window.h"
#include "viewer/ui/eliding_label.h"
#include "viewer/ui/header_texts.h"
#include "viewer/ui/report_printer.h"
#include "viewer/ui/source_navigator.h"
#include "viewer/ui/time_stamp_warning.h"
#include "viewer/ui/viewer_settings.h"

namespace kv::ui {

namespace {

// Holds the behaviour of one page. The constructor, AfterLoad, MinMaxRTOnOff, hints and printing
// all read page behaviour from this table instead of testing page numbers.
struct PageInfo {
  const char* caption;
  ResultGrid RunModel::*grid;  // null for the Details page
  int boldColumn;              // -1: none
  bool detail;                 // hidden until "More details"
  bool shortTable;             // 6 columns with a bar chart
  bool historyLegends;
  const char* explanation;
  // Further lines of the Classes and Units pages: key and English text.
  const char* explanation2Key;
  const char* explanation2;
  const char* explanation3Key;
  const char* explanation3;
};

// A translation key together with its English fallback text.
struct KeyText {
  std::string key;
  std::string english;
};

// Keys of a page's caption and explanation: numbered by the page, from 1.
std::string PageKey(const char* prefix, int page) { return prefix + std::to_string(page + 1); }

// Built on the first call. Entry i describes page i, so the order must match constants such as
// kDetailsPage, whose entry is the only one without a grid member.
const std::array<PageInfo, kPageCount>& PageInfos() {
  static const std::array<PageInfo, kPageCount> pages = {{
      {"Details", nullptr, -1, false, false, true,
       "This page shows runtime and calls of all methods, without and with ( * ) child times",
       nullptr, nullptr, nullptr, nullptr},
      {"Max RT-T", &RunModel::maxRTFull, ColRTSum, true, false, true,
       "This page shows the methods, that used the most runtime of all ( * = inclusive child times)",
       nullptr, nullptr, nullptr, nullptr},
      {"Max RT-G", &RunModel::maxRTShort, 4, false, true, false,
       "This page shows the methods, that used the most  runtime", nullptr, nullptr, nullptr,
       nullptr},
      {"Max Calls-T", &RunModel::maxCallsFull, ColCalls, true, false, true,
       "This page shows the methods, that were called most often ( *: vaiues include child times)",
       nullptr, nullptr, nullptr, nullptr},
      {"Max Calls-G", &RunModel::maxCallsShort, 4, false, true, false,
       "This page shows the methods, that were called most often.", nullptr, nullptr, nullptr,
       nullptr},
      {"Max RT incl child-T", &RunModel::maxRTChildFull, ColRTSumChild, true, false, true,
       "This page shows the methods, that, inclusive their child procedures, used the most "
       "runtime of all",
       nullptr, nullptr, nullptr, nullptr},
      {"Max RT incl child-G", &RunModel::maxRTChildShort, 4, false, true, false,
       "This page shows the methods, that, inclusive their child methods, used the most runtime "
       "of all",
       nullptr, nullptr, nullptr, nullptr},
      {"RT-Classes", &RunModel::classes, 4, false, true, false,
       "This page shows the classes, that used the most runtime of all",
       "NamedMethods", "Named methods consumed the most time in the class", nullptr, nullptr},
      {"RT-Units", &RunModel::units, 4, false, true, false,
       "This page shows the units, that used the most runtime of all",
       "NamedClasses", "Named classes consumed the most time in the unit", "NamedMethods",
       "Named methods consumed the most time in the class"},
      {"StartPoints", &RunModel::startPoints, ColRTSumChild, false, false, false,
       "This page shows all methods which are starting points (they are not called by any other "
       "measured methods)",
       nullptr, nullptr, nullptr, nullptr},
  }};
  return pages;
}

// The design size of the window. SetMinimumSize derives the minimum size from these values and the
// chart panel width.
constexpr int kDesignWidth = 889;
constexpr int kDesignHeight = 555;
constexpr int kChartPanelWidth = 207;

// Texts looked up when they are needed.
const KeyText kPreparingBrowser{"Status1", " Preparing Browser"};
const KeyText kCsvTitle{"CsvDlgTitle", "Select file"};
const KeyText kCsvFilter{"CsvDlgFilter", "CSV files"};
const KeyText kHistoryTitle{"HistDlgTitle", "Select history file"};
const KeyText kHistoryFilter{"HistDlgFilter", "History files"};
const KeyText kOverwrite{"MsgBox1", "File exists already, overwrite?"};
const KeyText kFileError{"MsgBox2", "Error at file access"};
// One key per line, as the language files hold one line per key.
const KeyText kNoCallGraph1{"MsgBox3", "No data for CallGraph generated,"};
const KeyText kNoCallGraph2{"MsgBox4", "Enable CallGraph data generation"};
const KeyText kNoCallGraph3{"MsgBox5", "and run application again !"};
// Looks a text up at the moment it is used, falling back to the English text.
QString TextOf(const WindowTexts& texts, const KeyText& text) { return texts.Get(text.key, text.english); }

// Texts fetched with TextOf are never bound to a widget, so they are listed here for TextKeys to
// report.
const std::vector<KeyText> kLookedUpTexts = {kPreparingBrowser, kCsvTitle,  kCsvFilter, kHistoryTitle,
                                             kHistoryFilter,    kOverwrite, kFileError, kNoCallGraph1,
                                             kNoCallGraph2,     kNoCallGraph3};

GridLook LookOf(int page) {
  const PageInfo& info = PageInfos()[page];
  // Pages with boldColumn -1 get the plain look. On the others that column is bold.
  GridLook look = info.boldColumn >= 0 ? GridLook::Bold(info.boldColumn) : GridLook();
  // Only the short child-runtime page changes a text colour, in columns 4 and 5.
  if (page == kMaxRTChildShortPage) look.textColour[4] = look.textColour[5] = 2;
  return look;
}

// Pages whose tables follow the min/max switches.
bool FollowsMinMax(int page) {
  return page == kDetailsPage || page == kMaxRTFullPage || page == kMaxRTChildFullPage ||
         page == kMaxCallsFullPage;
}

// A text of several lines, each line translated under its own key; `apply`
// receives the lines joined.
void BindLines(WindowTexts& texts, const std::vector<KeyText>& lines,
               const std::function<void(const QString&)>& apply) {
  // All the line callbacks share this list. Each callback writes its own slot and re-joins the
  // whole list, so the joined text keeps the lines in order. A line that has not arrived yet
  // contributes an empty string.
  auto parts = std::make_shared<QStringList>();
  for (std::size_t i = 0; i < lines.size(); ++i) parts->append(QString());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // i is captured by value, so each callback updates only its own line.
    texts.Bind(lines[i].key, lines[i].english, [parts, i, apply](const QString& text) {
      (*parts)[static_cast<qsizetype>(i)] = text;
      apply(parts->join('\n'));
    });
  }
}

const KeyText kGridHintFirst{"GridHint1", " Left click to display caller/called graph, "};
// Full tables get three hint lines and short tables two; both start with the same keyed first
// line.
const std::vector<KeyText> kFullTableHint = {
    kGridHintFirst,
    {"GridHint2", " Ctrl left click to display runtime history, "},
    {"GridHint3", " right click to open source in Delphi "}};
const std::vector<KeyText> kShortTableHint = {kGridHintFirst,
                                              {"GridHint4", " Right click to open source in Delphi "}};

// The prompt is bound in texts_ and the tool tip in hints_, each under the same key.
const KeyText kSearchPrompts[3] = {{"UnitEdit", "-Enter unit or *text"},
                                   {"ClassEdit", "-Enter class or *text"},
                                   {"MethodEdit", "-Enter method or *text"}};
const KeyText kSearchHints[3] = {{"UnitEdit", "Search Unit or *text"},
                                 {"ClassEdit", "Search Class or *text"},
                                 {"MethodEdit", "Method or *text to search"}};
const std::vector<KeyText> kSearchKeys = {{"SearchKey1", "F3 = Continue"},
                                          {"SearchKey2", "Ctrl PageUp = Start"},
                                          {"SearchKey3", "Ctrl PageDown = End"},
                                          {"SearchKey4", "PageUp, PageDown"}};

// Plain text format, so translated or loaded text is shown literally and never as markup.
QLabel* Label(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setTextFormat(Qt::PlainText);
  return label;
}

// A page's explanation; it wraps, so that the window can be as narrow as
// its default width.
QLabel* Explanation(WindowTexts& texts, const std::string& key, const char* text, QWidget* parent) {
  // The label is created empty; texts.Text then fills it and keeps it up to date on retext.
  QLabel* label = Label(QString(), parent);
  texts.Text(label, key, text);
  label->setWordWrap(true);
  return label;
}

// A legend: its text inside a two-pixel frame of the style's colour.
QWidget* Legend(WindowTexts& texts, const char* key, const char* text, TCellStyle style, QWidget* parent) {
  auto* frame = new QFrame(parent);
  const QColor c = StyleFrameColour(style);
  frame->setObjectName("legend");
  // The object name scopes the border to the frame, so the inner label does not draw its own.
  frame->setStyleSheet(QStringLiteral("QFrame#legend { border: 2px solid %1; }").arg(c.name()));
  auto* layout = new QHBoxLayout(frame);
  layout->setContentsMargins(4, 1, 4, 1);
  QLabel* label = Label(QString(), frame);
  texts.Text(label, key, text);
  layout->addWidget(label);
  return frame;
}

}  // namespace

// The lambdas capture the form or its address, so the returned dialogs must not be used after the
// form is gone.
ViewerDialogs ViewerDialogs::Interactive(TViewForm& form) {
  QWidget* parent = &form;
  ViewerDialogs d;
  d.message = [parent](const QString& title, const QString& text) {
    QMessageBox::information(parent, title, text);
  };
  d.timeStampWarning = [&form] {
    form.TimeStampWarningWindow()->exec();
    // Returns true only when the user ticked the "don't show" box before closing the dialog.
    return form.TimeStampWarningWindow()->DontShowAgain();
  };
  d.saveFileName = [parent](const QString& title, const QString& directory, const QString& filter,
                            const QString& proposed) {
    // The dialog's own overwrite prompt is off because the callers first append an extension and
    // then ask through confirm.
    return QFileDialog::getSaveFileName(parent, title, QDir(directory).filePath(proposed), filter,
                                        nullptr, QFileDialog::DontConfirmOverwrite);
  };
  d.confirm = [parent](const QString& question) {
    return QMessageBox::question(parent, QStringLiteral("Zantrovel"), question,
                                 QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
  };
  d.cacheWarning = [&form] { form.CacheHint()->ShowUnlessSuppressed(); };
  return d;
}

// The loader's progress goes to the status panel, its messages to the dialogs.
class TViewForm::Notifier : public LoadNotifier {
 public:
  explicit Notifier(TViewForm& form) : form_(form) {}
  void Progress(std::string_view text) override {
    form_.status_->setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    // repaint draws at once instead of waiting for the event loop, so each progress text appears
    // while the caller is still working.
    form_.status_->repaint();
  }
  void Message(std::string_view text) override {
    form_.dialogs_.message(QStringLiteral("Zantrovel"),
                           QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
  }
  void TimeStampWarning() override {
    // The warning is switched off only when the user asked for that, both in the model and in the
    // store if there is one.
    if (!form_.dialogs_.timeStampWarning()) return;
    form_.session_.model.settings.tsWarn = false;
    if (form_.store_) WriteTimeStampWarningOff(*form_.store_);
  }

 private:
  TViewForm& form_;
};

TViewForm::TViewForm(QWidget* parent)
    : QWidget(parent), dialogs_(ViewerDialogs::Interactive(*this)),
      notifier_(std::make_unique<Notifier>(*this)) {
  texts_.Title(this, "Form", "Viewer");
  // The notifier must outlive the session's use of it, which is why it is held in notifier_.
  session_.SetNotifier(*notifier_);
  // The history window and the status panel need the panels first.
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  pages_ = new QTabWidget(this);
  QWidget* upper = MakeUpperBar();
  QWidget* lower = MakeLowerBar();
  for (int page = 0; page < kPageCount; ++page) {
    // Page 0 (Details) gets the sortable detail table; every other page gets a ranking table.
    QWidget* w = page == kDetailsPage ? MakeDetailsPage() : MakeRankingPage(page);
    pages_->addTab(w, QString());
    texts_.Bind(PageKey("TabSheet", page), PageInfos()[page].caption,
                [this, page](const QString& text) { pages_->setTabText(page, text); });
    // Pages flagged detail stay hidden until "More details" is ticked (DetCheck).
    pages_->setTabVisible(page, !PageInfos()[page].detail);
  }
  layout->addWidget(pages_, 1);
  layout->addWidget(upper);
  layout->addWidget(lower);
  connect(pages_, &QTabWidget::currentChanged, this, &TViewForm::Tabwechsel);
  history_ = new THistForm(this);
  cacheHint_ = new TCacheForm(this);
  tsWarn_ = new TTSWarnForm(this);
  browser_ = new TPTForm(this);
  neverBrowser_ = new TPTFormN(this);
  browser_->onSelected = [this](const BrowserSelection& selection) { SelectTreeRow(selection); };
  // This second loop runs after every page has been built, because it needs each grids_ entry to
  // exist.
  for (int page = 0; page < kPageCount; ++page) {
    connect(grids_[page], &TStringGridPlus::RowClicked, this,
            [this, page](int row, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {
              MausLos(page, row, button, modifiers);
            });
    // A scroll moves rows away from the history window, which is placed over a row, so the window
    // is hidden.
    connect(grids_[page], &TStringGridPlus::Scrolled, history_, &QWidget::hide);
  }
  navigator_ = new SourceNavigator(this);
  connect(navigator_, &SourceNavigator::Finished, this, [this](bool ok, const QString& message) {
    status_->setText(message);
    // A failed navigation shows its message in a dialog as well as in the status panel.
    if (!ok) dialogs_.message(QStringLiteral("Zantrovel"), message);
  });
  callGraph_ = new TCGForm(session_.model, session_.callGraph, this);
  callGraph_->onOpenSource = [this](const std::string& unit, const std::string& klass,
                                  const std::string& method) { OpenSource(unit, klass, method); };
  // These bindings come after callGraph_ and showHints_ exist, because their callback runs
  // HintsOnOff, which uses both.
  BindLines(hints_, kFullTableHint, [this](const QString& text) {
    fullTableHint_ = text;
    HintsOnOff();
  });
  BindLines(hints_, kShortTableHint, [this](const QString& text) {
    shortTableHint_ = text;
    HintsOnOff();
  });
  SetViewFont(QStringLiteral("Lucida Console"));
  // With both min/max boxes unchecked, this hides the min/max columns from the start.
  MinMaxRTOnOff();
  resize(kDesignWidth, kDesignHeight);
  // Runs last, because it reads the built layout of the Max RT-T page.
  SetMinimumSize();
}

TViewForm::~TViewForm() = default;

void TViewForm::SetViewFont(const QString& family) {
  QFont font(family);
  font.setStyleHint(QFont::Monospace);
  // When the requested family is not installed, the font resolves to another family and the
  // system's fixed-pitch font is used instead. The same happens when the family is not
  // fixed-pitch.
  if (QFontInfo(font).family() != family || !QFontInfo(font).fixedPitch()) {
    font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  }
  for (TStringGridPlus* grid : grids_) {
    grid->setFont(font);
    // The row height follows the font: its height plus six pixels, the same rule TStringGridPlus
    // uses.
    grid->verticalHeader()->setDefaultSectionSize(QFontMetrics(font).height() + 6);
  }
}

QWidget* TViewForm::MakeLegends(int page, bool onePercent) {
  auto* box = new QWidget(this);
  auto* layout = new QVBoxLayout(box);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  // The one-percent legend is added only on the Details page. It is not kept in legends_, so
  // AfterLoad never hides it.
  if (onePercent) {
    layout->addWidget(Legend(texts_, "Legend1", "Method uses more than 1 % of total RT",
                             TCellStyle::sgOnePercent, box));
  }
  legends_[page][0] = Legend(texts_, "Legend2", "Faster than last time (change > 1% of total RT)",
                             TCellStyle::sgFaster, box);
  legends_[page][1] = Legend(texts_, "Legend3", "Slower than last time (change > 1% of total RT)",
                             TCellStyle::sgSlower, box);
  layout->addWidget(legends_[page][0]);
  layout->addWidget(legends_[page][1]);
  // The history legends start hidden; AfterLoad shows them when the run has history.
  legends_[page][0]->setVisible(false);
  legends_[page][1]->setVisible(false);
  return box;
}

// Returns a null pointer for pages built without history legends; AfterLoad skips such entries.
QWidget* TViewForm::HistoryLegend(int page, bool slower) const { return legends_[page][slower ? 1 : 0]; }

QWidget* TViewForm::MakeDetailsPage() {
  auto* page = new QWidget(this);
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(0, 0, 0, 0);
  details_ = new DetailsTableModel(session_.model, this);
  grids_[kDetailsPage] = new TStringGridPlus(details_, page);
  layout->addWidget(grids_[kDetailsPage], 1);
  // Header clicks are judged where the button comes up (HeaderClick).
  grids_[kDetailsPage]->horizontalHeader()->viewport()->installEventFilter(this);

  auto* panel = new QWidget(page);
  auto* panelLayout = new QHBoxLayout(panel);
  panelLayout->setContentsMargins(2, 2, 2, 2);
  auto* left = new QVBoxLayout();
  auto* fields = new QHBoxLayout();
  for (int i = 0; i < 3; ++i) {
    search_[i] = new QLineEdit(panel);
    // A field that shows the prompt of the old language shows the new one.
    texts_.Bind(kSearchPrompts[i].key, kSearchPrompts[i].english, [this, i](const QString& prompt) {
      // A field still showing the old prompt switches to the new one. Typed text is left as it is.
      if (search_[i]->text() == prompts_[i]) {
        search_[i]->setText(prompt);
        search_[i]->setCursorPosition(0);
      }
      prompts_[i] = prompt;
      // The whole prompt is readable.
      search_[i]->setMinimumWidth(search_[i]->fontMetrics().horizontalAdvance(prompt) + 14);
    });
    std::vector<KeyText> hint{kSearchHints[i]};
    hint.insert(hint.end(), kSearchKeys.begin(), kSearchKeys.end());
    // Each field's tool tip has five lines: the field's own hint followed by the four search key
    // lines.
    BindLines(hints_, hint, [field = search_[i]](const QString& text) { field->setToolTip(text); });
    // Mouse presses and key releases in the fields reach SearchClick and SearchKey through
    // eventFilter.
    search_[i]->installEventFilter(this);
    fields->addWidget(search_[i]);
  }
  left->addLayout(fields);
  auto* buttons = new QHBoxLayout();
  browserButton_ = new QPushButton(panel);
  texts_.Text(browserButton_, "BrowserBut", "Browser");
  BindLines(hints_, {{"BrowserBut1", "Show a tree with units,"}, {"BrowserBut2", "classes and methods"}},
            [this](const QString& text) { browserButton_->setToolTip(text); });
  connect(browserButton_, &QPushButton::clicked, this, &TViewForm::ShowTree);
  buttons->addWidget(browserButton_);
  changeSort_ = new QPushButton(panel);
  texts_.Text(changeSort_, "ChangeSortBut", "Sort  (max. change)");
  hints_.Hint(changeSort_, "ChangeSortBut",
              "Sort the table, methods with the maximum change of runtime on top ");
  changeSortChild_ = new QPushButton(panel);
  texts_.Text(changeSortChild_, "ChangeSortCHBut", "Sort (max. change incl. child)");
  hints_.Hint(changeSortChild_, "ChangeSortCHBut",
              "Sort the table, methods with the maximum change of runtime inclusive child time on top ");
  connect(changeSort_, &QPushButton::clicked, this, [this] { SortDetails(kSortByChange); });
  connect(changeSortChild_, &QPushButton::clicked, this, [this] { SortDetails(kSortByChildChange); });
  // The change-sort buttons stay disabled until a loaded run has history.
  changeSort_->setEnabled(false);
  changeSortChild_->setEnabled(false);
  buttons->addWidget(changeSort_);
  buttons->addWidget(changeSortChild_);
  buttons->addStretch(1);
  left->addLayout(buttons);
  auto* bottom = new QHBoxLayout();
  bottom->addWidget(
      Explanation(texts_, PageKey("PageText", kDetailsPage), PageInfos()[kDetailsPage].explanation, panel), 1);
  moreDetails_ = new QCheckBox(panel);
  texts_.Text(moreDetails_, "DetCheck", "More details");
  showHints_ = new QCheckBox(panel);
  texts_.Text(showHints_, "HintCheck", "Show hints");
  showHints_->setChecked(true);
  connect(moreDetails_, &QCheckBox::toggled, this, &TViewForm::DetCheck);
  connect(showHints_, &QCheckBox::toggled, this, &TViewForm::HintsOnOff);
  bottom->addWidget(moreDetails_);
  bottom->addWidget(showHints_);
  left->addLayout(bottom);
  panelLayout->addLayout(left, 1);
  panelLayout->addWidget(MakeLegends(kDetailsPage, true));
  layout->addWidget(panel);
  return page;
}

QWidget* TViewForm::MakeRankingPage(int pageNo) {
  const PageInfo& info = PageInfos()[pageNo];
  auto* page = new QWidget(this);
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(0, 0, 0, 0);
  // The model is built from the page's member of session_.model, chosen through the PageInfo
  // member pointer.
  auto* model = new GridTableModel(session_.model.*info.grid, LookOf(pageNo), this);
  grids_[pageNo] = new TStringGridPlus(model, page);
  auto* top = new QHBoxLayout();
  top->addWidget(grids_[pageNo], 1);
  // Only short tables get the bar chart panel; bars_ stays unset on the other pages, and AfterLoad
  // checks for that.
  if (info.shortTable) {
    auto* chartPanel = new QWidget(page);
    chartPanel->setFixedWidth(207);
    auto* chartLayout = new QVBoxLayout(chartPanel);
    chartLayout->setContentsMargins(2, 0, 2, 0);
    QLabel* caption = Label(QString(), chartPanel);
    texts_.Text(caption, "ChartLab", "Percentage of runtime");
    chartLayout->addWidget(caption, 0, Qt::AlignHCenter);
    bars_[pageNo] = new TPaintBoxG(chartPanel);
    chartLayout->addWidget(bars_[pageNo], 1);
    top->addWidget(chartPanel);
  }
  layout->addLayout(top, 1);
  auto* panel = new QHBoxLayout();
  auto* texts = new QVBoxLayout();
  texts->addWidget(Explanation(texts_, PageKey("PageText", pageNo), info.explanation, page));
  // Only the Classes and Units pages have second and third explanation lines.
  if (info.explanation2) texts->addWidget(Explanation(texts_, info.explanation2Key, info.explanation2, page));
  if (info.explanation3) texts->addWidget(Explanation(texts_, info.explanation3Key, info.explanation3, page));
  panel->addLayout(texts, 1);
  // Short tables and Start Points have no history legends.
  if (info.historyLegends) panel->addWidget(MakeLegends(pageNo, false));
  layout->addLayout(panel);
  return page;
}

QWidget* TViewForm::MakeUpperBar() {
  auto* bar = new QFrame(this);
  bar->setFrameShape(QFrame::StyledPanel);
  auto* layout = new QHBoxLayout(bar);
  layout->setContentsMargins(2, 2, 2, 2);
  print_ = new QPushButton(bar);
  texts_.Text(print_, "PrintBut", "Print");
  hints_.Hint(print_, "PrintBut", "Print report (color save mode)");
  printColour_ = new QPushButton(bar);
  texts_.Text(printColour_, "PrintColBut", "Print colour");
  hints_.Hint(printColour_, "PrintColBut", "Print report (full color mode)");
  connect(print_, &QPushButton::clicked, this, &TViewForm::PrintReport);
  connect(printColour_, &QPushButton::clicked, this, &TViewForm::PrintColorReport);
  layout->addWidget(print_);
  layout->addWidget(printColour_);
  export_ = new QPushButton(bar);
  texts_.Text(export_, "ExpBut", "Exp");
  hints_.Hint(export_, "ExpBut", "CSV - Export");
  connect(export_, &QPushButton::clicked, this, &TViewForm::CSVExport);
  neverButton_ = new QPushButton(bar);
  texts_.Text(neverButton_, "NeverBut", "Not called Methods");
  hints_.Hint(neverButton_, "NeverBut", "Show all not called methods");
  neverButton_->setEnabled(false);
  connect(neverButton_, &QPushButton::clicked, this, &TViewForm::ShowneverTree);
  minMaxNet_ = new QCheckBox(bar);
  texts_.Text(minMaxNet_, "MinMaxCheck", "Minimum and maximum runtimes (RT)");
  minMaxNet_->setEnabled(false);
  // clicked fires only on user action, so unchecking from AfterLoad never shows the cache warning.
  // toggled also fires on setChecked and re-applies the columns.
  connect(minMaxNet_, &QCheckBox::clicked, this, [this](bool on) {
    if (on) dialogs_.cacheWarning();
  });
  connect(minMaxNet_, &QCheckBox::toggled, this, &TViewForm::MinMaxRTOnOff);
  comment_ = new TElidingLabel(bar);
  comment_->setFrameShape(QFrame::Panel);
  comment_->setFrameShadow(QFrame::Sunken);
  layout->addWidget(export_);
  layout->addWidget(neverButton_);
  layout->addWidget(minMaxNet_);
  layout->addWidget(comment_, 1);
  return bar;
}

QWidget* TViewForm::MakeLowerBar() {
  auto* bar = new QFrame(this);
  bar->setFrameShape(QFrame::StyledPanel);
  auto* layout = new QHBoxLayout(bar);
  layout->setContentsMargins(2, 2, 2, 2);
  previous_ = new QPushButton(QStringLiteral("<"), bar);
  hints_.Hint(previous_, "PrevBut", "Select data from previous run");
  next_ = new QPushButton(QStringLiteral(">"), bar);
  hints_.Hint(next_, "NextBut", "Select data from next run");
  previous_->setEnabled(false);
  next_->setEnabled(false);
  connect(previous_, &QPushButton::clicked, this, &TViewForm::DoPrevious);
  connect(next_, &QPushButton::clicked, this, &TViewForm::DoNext);
  auto* runBox = new QVBoxLayout();
  runField_ = new QLineEdit(bar);
  runField_->setFixedWidth(50);
  connect(runField_, &QLineEdit::returnPressed, this, [this] {
    bool ok = false;
    // Text that is not a whole number is ignored, and no load starts.
    const int run = runField_->text().trimmed().toInt(&ok);
    if (ok) RunNr(run);
  });
  runBox->addWidget(runField_);
  QLabel* runLabel = Label(QString(), bar);
  texts_.Text(runLabel, "RunLab", "Run");
  runBox->addWidget(runLabel, 0, Qt::AlignHCenter);
  saveHistory_ = new QPushButton(bar);
  texts_.Text(saveHistory_, "HistBut", "Save as History");
  hints_.Hint(saveHistory_, "HistBut", "Save data of this run as history");
  connect(saveHistory_, &QPushButton::clicked, this, &TViewForm::SaveAsHistory);
  minMaxChild_ = new QCheckBox(bar);
  texts_.Text(minMaxChild_, "MinMaxChildCheck", "Minimum and maximum RT (incl. child RT)");
  minMaxChild_->setEnabled(false);
  connect(minMaxChild_, &QCheckBox::clicked, this, [this](bool on) {
    if (on) dialogs_.cacheWarning();
  });
  connect(minMaxChild_, &QCheckBox::toggled, this, &TViewForm::MinMaxRTOnOff);
  status_ = new TElidingLabel(bar);
  status_->setFrameShape(QFrame::Panel);
  status_->setFrameShadow(QFrame::Sunken);
  // statusHint_ is the tool tip used until a run provides its own total; ShowStatusHint chooses
  // between them.
  hints_.Bind("StatusPanel", "CPU clockrate and total runtime (RT)", [this](const QString& text) {
    statusHint_ = text;
    ShowStatusHint();
  });
  QFont arial(QStringLiteral("Arial"));
  arial.setStyleHint(QFont::SansSerif);
  status_->setFont(arial);
  status_->setStyleSheet(QStringLiteral("color: #800080;"));
  layout->addWidget(previous_);
  layout->addLayout(runBox);
  layout->addWidget(next_);
  layout->addWidget(saveHistory_);
  layout->addWidget(minMaxChild_);
  layout->addWidget(status_, 1);
  return bar;
}

// Passes the session's code through unchanged. AfterLoad also uses it: a negative code keeps "Save
// as History" disabled.
int TViewForm::LadeDetails(const ViewRequest& request) {
  const int code = session_.LadeDetails(request);
  AfterLoad(code);
  return code;
}

int TViewForm::DoPrevious() {
  const int code = session_.DoPrevious();
  AfterLoad(code);
  return code;
}

int TViewForm::DoNext() {
  const int code = session_.DoNext();
  AfterLoad(code);
  return code;
}

int TViewForm::RunNr(int run) {
  const int code = session_.RunNr(run);
  AfterLoad(code);
  return code;
}

// Must run after every session load. The order puts data first (models, charts, sort), then panels
// and buttons, then min/max columns, and width fitting last.
void TViewForm::AfterLoad(int code) {
  const RunModel& m = session_.model;
  history_->hide();
  // The graph's records belong to the run left.
  callGraph_->ResetHistory();
  callGraph_->hide();
  for (int page = 0; page < kPageCount; ++page) {
    if (page == kDetailsPage) continue;
    // Details is skipped here because ApplySort below refreshes it in the run's sort order.
    grids_[page]->Model()->Refresh();
    if (bars_[page]) bars_[page]->SetValues((m.*PageInfos()[page].grid).bars);
  }
  details_->ApplySort();
  grids_[kDetailsPage]->clearSelection();
  comment_->setText(QString::fromStdString(m.RunKommentar));
  status_->setText(QString::fromStdString(m.statusText));
  ShowStatusHint();
  runField_->setText(QString::number(m.aktpass));
  previous_->setEnabled(session_.previousEnabled);
  next_->setEnabled(session_.nextEnabled);
  neverButton_->setEnabled(m.neverCalledAvailable);
  // Open trees show the new run; their old nodes name records that changed.
  if (browser_->isVisible()) ShowTree();
  if (neverBrowser_->isVisible()) ShowneverTree();
  // Saving history needs both the session's permission and a load that did not fail.
  saveHistory_->setEnabled(session_.saveHistoryEnabled && code >= 0);
  changeSort_->setEnabled(m.HistoryVorh);
  changeSortChild_->setEnabled(m.HistoryVorh);
  for (auto& pair : legends_) {
    for (QWidget* legend : pair) {
      if (legend) legend->setVisible(m.HistoryVorh);
    }
  }
  minMaxNet_->setEnabled(m.minMaxData);
  minMaxChild_->setEnabled(m.minMaxData);
  // Without min/max data, both boxes are unchecked so that MinMaxRTOnOff hides those columns.
  if (!m.minMaxData) {
    minMaxNet_->setChecked(false);
    minMaxChild_->setChecked(false);
  }
  MinMaxRTOnOff();
  for (int page = 0; page < kPageCount; ++page) {
    // MinMaxRTOnOff skips short tables, so their widths are fitted here.
    if (PageInfos()[page].shortTable) grids_[page]->SpaltenbreiteJustieren();
  }
}

void TViewForm::SortDetails(int code) {
  RunModel& m = session_.model;
  // Fewer than two records have no order to change.
  if (m.N < 2) return;
  // Sorting moves rows, so the windows tied to row positions are hidden and the selection is
  // cleared.
  history_->hide();
  browser_->hide();
  grids_[kDetailsPage]->clearSelection();
  ChooseDetailsSort(m, code);
  details_->ApplySort();
}

void TViewForm::MinMaxRTOnOff() {
  // Both ResultGrid values are used only for their shown arrays, which ShowMinMax fills.
  ResultGrid columns;  // the core's rule for which min/max columns show
  columns.ShowMinMax(minMaxNet_->isChecked(), minMaxChild_->isChecked());
  ResultGrid hidden;
  hidden.ShowMinMax(false, false);
  for (int page = 0; page < kPageCount; ++page) {
    if (PageInfos()[page].shortTable) continue;
    // Full tables that follow the switches get the checked columns. The other full tables always
    // get both min/max groups off.
    grids_[page]->ShowColumns(FollowsMinMax(page) ? columns.shown : hidden.shown);
    grids_[page]->SpaltenbreiteJustieren();
  }
}

void TViewForm::DetCheck() {
  for (int page = 0; page < kPageCount; ++page) {
    // Shows or hides every detail page at once, following the "More details" box.
    if (PageInfos()[page].detail) pages_->setTabVisible(page, moreDetails_->isChecked());
  }
}

void TViewForm::HintsOnOff() {
  const bool on = showHints_->isChecked();
  for (int page = 0; page < kPageCount; ++page) {
    const QString& hint = PageInfos()[page].shortTable ? shortTableHint_ : fullTableHint_;
    // With hints off, the grids get an empty tool tip; the call graph follows the same switch.
    grids_[page]->setToolTip(on ? hint : QString());
  }
  callGraph_->SwitchHints(on);
}

void TViewForm::Tabwechsel() {
  history_->hide();
  // Selections are cleared on all grids, so no other page keeps a stale selection.
  for (TStringGridPlus* grid : grids_) grid->clearSelection();
  // The newly shown grid may have been hidden during a resize, so its widths are fitted again.
  if (auto* grid = grids_[pages_->currentIndex()]) grid->SpaltenbreiteJustieren();
}

ResultGrid TViewForm::PageGrid(int page) const {
  ResultGrid grid = page == kDetailsPage ? details_->Snapshot()
                                         : session_.model.*PageInfos()[page].grid;
  // Only full tables carry min/max columns; short tables print as they are.
  if (grid.columns == kColumnCount) {
    grid.ShowMinMax(FollowsMinMax(page) && minMaxNet_->isChecked(),
                    FollowsMinMax(page) && minMaxChild_->isChecked());
  }
  return grid;
}

namespace {

bool PageHasBars(int page) { return PageInfos()[page].shortTable; }

}  // namespace

int TViewForm::PrintPage(int page, QPagedPaintDevice& device, bool fullColour, int first,
                         int last, bool countOnly) {
  const RunModel& m = session_.model;
  ReportRequest request;
  request.comment = m.RunKommentar;
  request.total = m.zeitverbrauch;
  request.fullColour = fullColour;
  request.withBars = PageHasBars(page);
  request.firstPage = first;
  request.lastPage = last;
  request.countOnly = countOnly;
  // The report printer calls back for each new page, and this lambda forwards those calls to the
  // device.
  return PrintGrid(device, [&device] { device.newPage(); }, PageGrid(page),
                   grids_[page]->Model()->Look(), request);
}

int TViewForm::PrintPageToPdf(int page, const QString& fileName, bool fullColour) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(fileName);
  printer.setPageOrientation(QPageLayout::Landscape);
  printer.setDocName(QStringLiteral("Zantrovel - Report"));
  // The first pass only counts pages, with an open-ended last page. The second pass prints them.
  const int pages = PrintPage(page, printer, fullColour, 1, 1 << 30, true);
  // Returns the page count when both passes agree and 0 otherwise.
  return PrintPage(page, printer, fullColour, 1, pages, false) == pages ? pages : 0;
}

void TViewForm::PrintWithDialog(bool fullColour) {
  const int page = pages_->currentIndex();
  QPrinter printer(QPrinter::HighResolution);
  printer.setPageOrientation(QPageLayout::Landscape);
  printer.setDocName(QStringLiteral("Zantrovel - Report"));
  // Counting comes before the dialog so that the dialog can limit the range to pages that exist.
  const int pages = PrintPage(page, printer, fullColour, 1, 1 << 30, true);
  QPrintDialog dialog(&printer, this);
  dialog.setMinMax(1, pages);
  dialog.setFromTo(1, pages);
  dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
  if (dialog.exec() != QDialog::Accepted) return;
  const bool range = printer.printRange() == QPrinter::PageRange;
  // Without a chosen range, every counted page is printed.
  PrintPage(page, printer, fullColour, range ? printer.fromPage() : 1,
            range ? printer.toPage() : pages, false);
}

void TViewForm::PrintReport() { PrintWithDialog(false); }
void TViewForm::PrintColorReport() { PrintWithDialog(true); }

int TViewForm::ExportPage(int page, const std::string& fileName) {
  return ExportGrid(PageGrid(page), fileName);
}

namespace {

// The chosen name with `extension` (".csv", ".hst") appended unless it ends with it.
QString WithExtension(QString name, const QString& extension) {
  // The comparison ignores case. For example, "run.CSV" is kept as it is, while "run" becomes
  // "run.csv".
  if (!name.toUpper().endsWith(extension.toUpper())) name += extension;
  return name;
}

}  // namespace

void TViewForm::CSVExport() {
  QString name = dialogs_.saveFileName(TextOf(texts_, kCsvTitle), historyBase,
                                       TextOf(texts_, kCsvFilter) + " (*.csv)", exportDefault);
  if (name.isEmpty()) return;
  name = WithExtension(name, QStringLiteral(".csv"));
  // The existence check comes after the extension is added, so it tests the name that will
  // actually be written.
  if (QFileInfo::exists(name) && !dialogs_.confirm(TextOf(texts_, kOverwrite))) {
    return;
  }
  // A non-zero result from ExportGrid means the file could not be written.
  if (ExportPage(pages_->currentIndex(), name.toStdString()) != 0) {
    dialogs_.message(QStringLiteral("Zantrovel"), TextOf(texts_, kFileError));
  }
}

void TViewForm::SaveAsHistory() {
  QString name = dialogs_.saveFileName(TextOf(texts_, kHistoryTitle), historyBase,
                                       TextOf(texts_, kHistoryFilter) + " (*.hst)", historyDefault);
  if (name.isEmpty()) return;
  // HistoryFileName gives the final name, and the overwrite check below tests that name.
  name = QString::fromStdString(HistoryFileName(name.toStdString()));
  if (QFileInfo::exists(name) && !dialogs_.confirm(TextOf(texts_, kOverwrite))) {
    return;
  }
  if (SaveHistory(session_.model, name.toStdString()) != 0) {
    dialogs_.message(QStringLiteral("Zantrovel"), TextOf(texts_, kFileError));
  }
}

void TViewForm::resizeEvent(QResizeEvent* event) {
  // The history window is placed over grid cells, and a resize moves those cells.
  history_->hide();
  QWidget::resizeEvent(event);
}

void TViewForm::UseSettings(SettingsStore& store) {
  // The store pointer is kept for later writes: placement, the time-stamp switch, end settings and
  // source navigation.
  store_ = &store;
  const ViewerSettings s = ReadViewerSettings(store);
  SetViewFont(QString::fromStdString(s.font));
  session_.model.settings.tsWarn = s.timeStampWarning;
  // The suppression flag is class-wide in TCacheForm, not per instance.
  TCacheForm::SetSuppressed(s.cacheHintSuppressed);
  showHints_->setChecked(s.hints);
  callGraph_->UseSettings(&store);
  browser_->UseSettings(&store);
  neverBrowser_->UseSettings(&store);
}

void TViewForm::ApplyPlacement() {
  if (!store_) return;
  const ViewerPlacement p = ReadViewerPlacement(*store_);
  // Without a stored position a window not yet shown keeps the place the
  // window system gives it.
  if (p.left || p.top) move(p.left.value_or(x()), p.top.value_or(y()));
  resize(p.clientWidth, p.clientHeight);
}

void TViewForm::SaveSettingsAtEnd() {
  if (!store_) return;
  WriteViewerSettingsAtEnd(*store_, x(), y(), width(), height(), TCacheForm::Suppressed(),
                           showHints_->isChecked());
}

// Placement is written whenever the window closes, separately from SaveSettingsAtEnd.
void TViewForm::closeEvent(QCloseEvent* event) {
  if (store_) WriteViewerPlacement(*store_, x(), y(), width(), height());
  QWidget::closeEvent(event);
}

void TViewForm::hideEvent(QHideEvent* event) {
  // All satellite windows go when the form hides.
  history_->hide();
  callGraph_->hide();
  browser_->hide();
  neverBrowser_->hide();
  QWidget::hideEvent(event);
}

void TViewForm::MausLos(int page, int row, Qt::MouseButton button,
                        Qt::KeyboardModifiers modifiers) {
  const RunModel& m = session_.model;
  // With no records loaded, clicks do nothing.
  if (m.N == 0) return;
  if (button != Qt::LeftButton) {
    history_->hide();
    // Every table names unit, class and method in columns 1 to 3.
    const ResultTableModel* table = grids_[page]->Model();
    // Source opens only for a row with text in column 0 and a table wide enough to have a method
    // column.
    if (table->columnCount() > ColMethod && !table->CellText(row, 0).empty()) {
      OpenSource(table->CellText(row, ColUnit), table->CellText(row, ColClass), table->CellText(row, ColMethod));
    }
    return;
  }
  // Ctrl+left click shows runtime history, but only when the run has history.
  if (modifiers == Qt::ControlModifier) {
    if (m.HistoryVorh) ShowRuntimeHistory(page, row);
    return;
  }
  if (m.callGraphData) {
    const ResultTableModel* table = grids_[page]->Model();
    const int record = FindRecord(m, table->CellText(row, ColUnit), table->CellText(row, ColClass),
                                  table->CellText(row, ColMethod));
    // A record number of 0 or below means no match, and the call graph stays closed.
    if (record > 0) callGraph_->Oeffnen(record);
    return;
  }
  // Without call-graph data, the three-line hint is shown, but only while hints are on.
  if (showHints_->isChecked()) {
    dialogs_.message(QStringLiteral("Zantrovel"), TextOf(texts_, kNoCallGraph1) + '\n' +
                                                      TextOf(texts_, kNoCallGraph2) + '\n' +
                                                      TextOf(texts_, kNoCallGraph3));
  }
}

void TViewForm::OpenSource(const std::string& unit, const std::string& klass, const std::string& method) {
  // An ideVersion callback takes precedence, then the stored setting, then 0. The editor setting
  // is empty without a store.
  const int version = ideVersion ? ideVersion() : store_ ? store_->Read(setting::kVersion) : 0;
  navigator_->Navigate(session_.model, unit, klass, method, version,
                       store_ ? store_->Read(setting::kEditor) : std::string());
}

void TViewForm::ShowRuntimeHistory(int page, int row) {
  TStringGridPlus* grid = grids_[page];
  ResultTableModel* table = grid->Model();
  // Only full tables with a named row have the average columns the window needs.
  if (table->CellText(row, 0).empty() || table->columnCount() != kColumnCount) {
    history_->hide();
    return;
  }
  const auto [averageRT, averageRTChild] =
      HistoryAverages(session_.model, table->CellText(row, ColUnit), table->CellText(row, ColClass),
                      table->CellText(row, ColMethod));
  history_->SetzeZeit(QString::fromStdString(averageRT), QString::fromStdString(averageRTChild));
  // Over the clicked row, under the Av. RT and Av. RT * columns.
  int width = 3;
  for (int c = ColAvgRT; c <= ColAvgRTChild; ++c) {
    width += grid->isColumnHidden(c) ? 1 : grid->columnWidth(c) + 2;
  }
  const QPoint at = grid->viewport()->mapToGlobal(
      QPoint(grid->columnViewportPosition(ColAvgRT), grid->rowViewportPosition(row)));
  history_->Place(at, width, grid->columnWidth(ColAvgRT) + 3, grid->columnWidth(ColAvgRTChild) + 3);
  history_->show();
  history_->raise();
  // Focus goes back to the grid so that keys keep working after the window appears.
  grid->setFocus();
}

bool TViewForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == grids_[kDetailsPage]->horizontalHeader()->viewport() &&
      event->type() == QEvent::MouseButtonRelease) {
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() == Qt::LeftButton) HeaderClick(mouse->position().toPoint().x());
  }
  for (int i = 0; i < 3; ++i) {
    if (watched != search_[i]) continue;
    if (event->type() == QEvent::MouseButtonPress) SearchClick(ColUnit + i);
    if (event->type() == QEvent::KeyRelease) SearchKey(ColUnit + i, static_cast<QKeyEvent*>(event));
  }
  // Events are only observed here, never consumed, so the fields and the header still handle them
  // normally.
  return QWidget::eventFilter(watched, event);
}

void TViewForm::SearchClick(int column) {
  QLineEdit* field = SearchField(column);
  // The prompt of any language starts with '-'; a translation that forgot it
  // is still recognised as the prompt.
  if (field->text().startsWith('-') || field->text() == prompts_[column - ColUnit]) {
    field->clear();
  } else if (!field->text().isEmpty() && grids_[kDetailsPage]->SelectedRow() < 0) {
    RunSearch(column, 1, false);
  }
}

void TViewForm::SearchKey(int column, QKeyEvent* key) {
  TStringGridPlus* grid = grids_[kDetailsPage];
  const bool ctrl = key->modifiers() & Qt::ControlModifier;
  QScrollBar* bar = grid->verticalScrollBar();
  const int pageRows = grid->VisibleRowCount();
  // Releases of Ctrl and F9 alone are ignored, so they neither hide the history window nor search.
  if (key->key() == Qt::Key_Control || key->key() == Qt::Key_F9) return;
  history_->hide();
  if (key->key() == Qt::Key_PageUp) {
    // Paging moves one visible page of rows. Ctrl+PageUp jumps to the top and Ctrl+PageDown to the
    // bottom.
    ctrl ? grid->scrollToTop() : bar->setValue(bar->value() - pageRows);
    return;
  }
  if (key->key() == Qt::Key_PageDown) {
    ctrl ? grid->scrollToBottom() : bar->setValue(bar->value() + pageRows);
    return;
  }
  // Other Ctrl combinations do nothing.
  if (ctrl) return;
  if (SearchField(column)->text().isEmpty()) return;
  // Grid rows count from 1 under the header; the view's rows from 0.
  if (key->key() == Qt::Key_F3) {
    const int selected = grid->SelectedRow();
    const int first = grid->FirstVisibleRow();
    const bool selectedVisible = selected >= first && selected < first + pageRows;
    // For example, a visible selection at model row 4 (grid row 5) continues from grid row 6.
    // Without a visible selection, the search starts at the first visible row.
    RunSearch(column, selected >= 0 && selectedVisible ? selected + 2 : first + 1, true);
    return;
  }
  // Typing searches again from the selected row itself (model row 4 gives grid row 5), so the
  // current match can be refined. With no selection it starts from the top.
  RunSearch(column, std::max(grid->SelectedRow(), 0) + 1, false);
}

void TViewForm::RunSearch(int column, int startRow, bool keepSelectionWhenNone) {
  TStringGridPlus* grid = grids_[kDetailsPage];
  history_->hide();
  const std::string text = SearchField(column)->text().toStdString();
  // SearchRows counts rows from 1, so each row is shifted down by one to read the model.
  const int found = SearchRows([&](int row) { return details_->CellText(row - 1, column); },
                               details_->rowCount(), text, startRow);
  if (found < 0) {
    // F3 keeps the current selection when nothing more is found; other searches clear it.
    if (!keepSelectionWhenNone) grid->clearSelection();
    return;
  }
  grid->EnsureRowVisible(found - 1);
  grid->SetSelectedRow(found - 1);
}

void TViewForm::SetMinimumSize() {
  // Room for the design's short tables beside their bar charts, and for the
  // tables above a ranking page's bottom panel; never less than the texts of
  // the bars and panels need.
  const int bottomPanel = pages_->widget(kMaxRTFullPage)->layout()->itemAt(1)->sizeHint().height();
  // For example, a 60-pixel bottom panel gives a minimum of 889 - 207 + 14 = 696 by 555 - 60 - 11
  // = 484, unless the layout needs more.
  const QSize rule(kDesignWidth - kChartPanelWidth + 14, kDesignHeight - bottomPanel - 11);
  setMinimumSize(rule.expandedTo(layout()->totalMinimumSize()));
}

bool TViewForm::event(QEvent* event) {
  // The base handler runs first, so the layout has already taken in the new sizes before the
  // minimum is recomputed.
  const bool handled = QWidget::event(event);
  // The layout has just taken in changed texts or shown legends.
  if (event->type() == QEvent::LayoutRequest) SetMinimumSize();
  return handled;
}

QLabel* TViewForm::StatusPanel() const { return status_; }
QLabel* TViewForm::CommentPanel() const { return comment_; }

void TViewForm::HeaderClick(int x) {
  QHeaderView* header = grids_[kDetailsPage]->horizontalHeader();
  const int column = header->logicalIndexAt(x);
  if (column < ColUnit || column > ColPercentChild) return;
  const int left = header->sectionViewportPosition(column);
  const int right = left + header->sectionSize(column);
  // Clicks within five pixels of a section's left edge or four of its right edge are ignored. For
  // example, in a section from 100 to 180, x = 103 and x = 177 do nothing, while x = 150 sorts.
  if (x - left < 5 || right - x < 4) return;
  // The sort code is the column index plus one.
  SortDetails(column + 1);
}

void TViewForm::ShowStatus(const QString& text) {
  status_->setText(text);
  // Painted at once so the text shows before the following long step.
  status_->repaint();
}

void TViewForm::ShowStatusHint() {
  // A loaded run's hint is its total, with the wait time added when there is one.
  const std::string& total = session_.model.totalHint;
  status_->setToolTip(total.empty() ? statusHint_ : QString::fromStdString(total));
}

void TViewForm::SetStatusToRunText() { status_->setText(QString::fromStdString(session_.model.statusText)); }

void TViewForm::ShowTree() {
  // A hidden Browser button disables the tree, whoever calls this.
  if (browserButton_->isHidden()) return;
  RunModel& m = session_.model;
  history_->hide();
  browser_->show();
  // The tree and the table are read in the same order: by name.
  if (m.sortCode != 2) {
    ChooseDetailsSort(m, 2);
    details_->ApplySort();
    grids_[kDetailsPage]->clearSelection();
  }
  ShowStatus(TextOf(texts_, kPreparingBrowser));
  // The progress text is replaced by the run's status once the tree is built.
  browser_->ShowRun(m);
  SetStatusToRunText();
}

void TViewForm::ShowneverTree() {
  neverBrowser_->show();
  ShowStatus(TextOf(texts_, kPreparingBrowser));
  neverBrowser_->ShowRun(session_.model);
  // The progress text would otherwise stay in the panel for good.
  SetStatusToRunText();
}

void TViewForm::SelectTreeRow(const BrowserSelection& selection) {
  TStringGridPlus* grid = grids_[kDetailsPage];
  const int row = FindTreeSelectionRow(
      [this](int row, int column) { return details_->CellText(row - 1, column); }, details_->rowCount(),
      selection.unit, selection.klass, selection.method);
  // A row below 1 means the selection was not found in the table.
  if (row < 1) return;
  grid->EnsureRowVisible(row - 1);
  grid->SetSelectedRow(row - 1);
}

// --- Language ----------------------------------------------------------------

std::vector<std::pair<QWidget*, const WindowTexts*>> TViewForm::TextWindows() const {
  // Each satellite window paired with its texts. TextKeys, SprachenEinstellen and Windows all walk
  // this list.
  return {
      {cacheHint_, &cacheHint_->Texts()},
      {neverBrowser_, &neverBrowser_->Texts()},
      {browser_, &browser_->Texts()},
      {tsWarn_, &tsWarn_->Texts()},
      {history_, &history_->Texts()},
      {callGraph_, &callGraph_->Texts()},
      {callGraph_->Crit(), &callGraph_->Crit()->Texts()},
  };
}

std::vector<TextKey> TViewForm::TextKeys() const {
  std::vector<TextKey> keys = texts_.Keys();
  for (const TextKey& k : hints_.Keys()) keys.push_back(k);
  for (const TextKey& k : HeaderTextKeys()) keys.push_back(k);
  // Looked-up texts are reported under this window's section.
  for (const KeyText& k : kLookedUpTexts) keys.push_back({texts_.Section(), k.key, k.english});
  // The loader's status texts and the messages of "Load and View".
  const auto add = [&keys](const auto& texts) {
    for (const LocalisedText& t : texts)
      keys.push_back({std::string(t.section), std::string(t.key), std::string(t.english)});
  };
  add(load_text::kAll);
  add(load_text::kMessages);
  add(load_text::kThreadsMessage);
  add(load_text::kUndefinedMessage);
  for (const auto& [window, texts] : TextWindows())
    for (const TextKey& k : texts->Keys()) keys.push_back(k);
  return keys;
}

void TViewForm::SprachenEinstellen() {
  texts_.Retext();
  hints_.Retext();
  RetextHeaders();
  for (const auto& [window, texts] : TextWindows()) texts->Retext();
  // The graph also builds texts from translated words (overflow, hints).
  callGraph_->SprachenEinstellen();
  // A hidden window's layouts keep the sizes of the old texts until asked again.
  for (QWidget* w : findChildren<QWidget*>()) w->updateGeometry();
  layout()->activate();
  SetMinimumSize();
}

std::vector<QWidget*> TViewForm::Windows() const {
  // The form itself comes first, followed by the satellite windows in TextWindows order.
  std::vector<QWidget*> windows{const_cast<TViewForm*>(this)};
  for (const auto& [window, texts] : TextWindows()) windows.push_back(window);
  return windows;
}

void TViewForm::RetextHeaders() {
  for (TStringGridPlus* grid : grids_) {
    ResultTableModel* model = grid->Model();
    // Emitting headerDataChanged makes the headers fetch the new texts. The refit follows because
    // header text counts toward each column's width.
    if (model->columnCount() > 0) emit model->headerDataChanged(Qt::Horizontal, 0, model->columnCount() - 1);
    grid->SpaltenbreiteJustieren();
  }
}

}  // namespace kv::ui
