#pragma once
// The call-graph window: one measured method in a one-row table in the
// middle, up to fifteen of its callers above and fifteen of its callees
// below, each edge with its calls and time, Back and Next over the methods
// shown, and the critical-path window beside it.
#include <array>
#include <functional>
#include <string>

#include <QRect>
#include <QWidget>

#include "viewer/call_graph.h"
#include "viewer/result_grid.h"
#include "viewer/ui/critical_path_window.h"
#include "viewer/ui/ext_shape.h"
#include "viewer/ui/window_texts.h"

class QLabel;
class QPrinter;
class QPushButton;

namespace kv {
class SettingsStore;
}

namespace kv::ui {

class GridTableModel;
class TStringGridPlus;

inline constexpr int kGraphSlots = 15;       // nodes per half
inline constexpr int kBusSegments = 14;      // between the 15 vertical lines of a half
inline constexpr int kGraphClientHeight = 551;

// A line drawn on the window's background.
struct ConnectorLine {
  QRect rect;
  bool visible = false;
};

class TCGForm : public QWidget {
 public:
  // Shows methods of `run`; Back and Next walk `history`, which the viewer's
  // session empties at every load. Both outlive the window.
  TCGForm(const RunModel& run, CallGraphHistory& history, QWidget* parent = nullptr);
  ~TCGForm() override;

  // Where CALLLEFT, CALLTOP and CALLWIDTH are kept; none: the defaults, nothing written.
  void UseSettings(SettingsStore* store) { store_ = store; }

  // A viewer table opens the graph of `record`: the graph, the critical path
  // beside it, the window at its kept place.
  void Oeffnen(int record);
  // The middle table, the "R" mark and the captions for `record`.
  void PrepareGraph(int record);
  // The callers and callees of `record`; it joins the back history.
  void SetzeCaller(int record);
  // Blank table; all nodes, labels and lines hidden.
  void Reset();
  // Both histories emptied, Back and Next disabled (at every load).
  void ResetHistory();
  // "Show hints" of the viewer: the nodes' hints.
  void SwitchHints(bool on);
  // The graph moves to `record` (a node or the critical path was clicked).
  void CallGraphAnzeigen(int record);
  // The critical path of the shown method beside the window's kept place.
  void KritischenPfadAnzeigen();
  // Widens (or narrows) the nodes to the window's width; see the .cpp.
  void Vergroessern();
  // Back and Next.
  void Zurueck();
  void Vorwaerts();
  // Print: the printer chosen by `choosePrinter`, then PrintTo.
  void Drucken();
  // The window without its buttons on white, landscape, scaled to fit one page.
  bool PrintTo(QPrinter& printer);
  bool PrintToPdf(const QString& fileName);

  // The texts of the current language again.
  void SprachenEinstellen();
  const WindowTexts& Texts() const { return texts_; }

  // A right click on a node or on the middle table: open that method's source.
  std::function<void(const std::string& unit, const std::string& klass, const std::string& method)>
      onOpenSource;
  // Lets the user choose the printer (the print dialog); false: cancelled.
  std::function<bool(QPrinter&)> choosePrinter;

  // What the window shows.
  int MessungInGrid() const { return messungInGrid_; }
  TExtShape* Node(bool caller, int slot) const { return Side(caller).nodes[slot]; }
  QLabel* CallsLabel(bool caller, int slot) const { return Side(caller).calls[slot]; }
  QLabel* TimeLabel(bool caller, int slot) const { return Side(caller).times[slot]; }
  const ConnectorLine& VerticalLine(bool caller, int slot) const { return Side(caller).vertical[slot]; }
  // The bus of a half from left to right, in pieces between neighbouring vertical lines.
  const std::array<ConnectorLine, kBusSegments>& Bus(bool caller) const { return Side(caller).bus; }
  // The short line between the bus and the middle table.
  const ConnectorLine& BusLink(bool caller) const { return Side(caller).link; }
  QLabel* Overflow(bool caller) const { return Side(caller).overflow; }
  QLabel* CallsCaption(bool caller) const { return Side(caller).callsCaption; }
  QLabel* TimeCaption(bool caller) const { return Side(caller).timeCaption; }
  TStringGridPlus* MiddleTable() const { return table_; }
  // The middle table's data row.
  const GridRow& MiddleRow() const { return middle_.rows[1]; }
  QLabel* RecursiveMark() const { return recursiveMark_; }
  QPushButton* PrintButton() const { return print_; }
  QPushButton* BackButton() const { return back_; }
  QPushButton* NextButton() const { return next_; }
  TCritForm* Crit() const { return crit_; }
  int NodeWidth() const;
  // The column (tag) of a slot in its row: inner row slots 0..6, outer 7..14.
  static int SlotColumn(int slot);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  struct Half {
    std::array<TExtShape*, kGraphSlots> nodes{};
    std::array<QLabel*, kGraphSlots> calls{}, times{};
    std::array<ConnectorLine, kGraphSlots> vertical;
    std::array<ConnectorLine, kBusSegments> bus;
    ConnectorLine link;
    QLabel* overflow = nullptr;
    QLabel *callsCaption = nullptr, *timeCaption = nullptr;
  };
  const Half& Side(bool caller) const { return caller ? callers_ : callees_; }
  void MakeHalf(Half& half, bool caller);
  void MakeTexts();
  void Layout();
  void ShowNodes(int record);
  void ShowFromHistory(int record);
  void FillHalf(Half& half, const CallGraphSide& side);
  void UpdateButtons();
  void UpdateTimeCaptions();
  void PlaceWindow();
  void ReadPlacement();
  void OpenSource(int record);
  void MiddleTableClicked(Qt::MouseButton button);
  NodeHintWords HintWords() const;

  const RunModel& run_;
  CallGraphHistory& history_;
  SettingsStore* store_ = nullptr;
  WindowTexts texts_{"CallForm"};
  Half callers_, callees_;
  ResultGrid middle_;
  GridTableModel* middleModel_ = nullptr;
  TStringGridPlus* table_ = nullptr;
  QLabel* recursiveMark_ = nullptr;
  QPushButton *print_ = nullptr, *back_ = nullptr, *next_ = nullptr;
  TCritForm* crit_ = nullptr;
  int messungInGrid_ = 0;  // record shown, 0 for none
  int rows_ = 0;           // methods loaded when the graph was opened
  int extra_ = 0;          // pixels the nodes have been widened by
  bool hints_ = false;
  int links_ = 0, oben_ = 0, breite_ = 0;  // kept place and client width
};

}  // namespace kv::ui
