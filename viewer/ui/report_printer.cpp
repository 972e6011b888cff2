/*
 * Draws a ResultGrid as a paged report on any paint device. PrintGrid derives the margins, row
 * height and rows per page from the device size and a fixed-pitch font, and fits the shown columns
 * to the table width. For each page from firstPage to lastPage it draws three head lines, the
 * header row and that page's slice of data rows. An optional bar column is sized from each row's
 * last cell. newPage is called before every page after the first, so the device must already be on
 * the first sheet.
 */
#include "viewer/ui/report_printer.h"

#include <QFontDatabase>
#include <QLocale>
#include <QPainter>

#include "viewer/column_fit.h"
#include "viewer/ui/header_texts.h"

namespace kv::ui {

namespace {

// Consolas at 10 points is tried first. If it is not fixed-pitch, the system's fixed font at 10
// points is used. The result is bound to the device so that metrics use the device's resolution.
QFont PrintFont(QPaintDevice& device) {
  QFont font(QStringLiteral("Consolas"), 10);
  font.setStyleHint(QFont::Monospace);
  if (!QFontInfo(font).fixedPitch()) {
    font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSize(10);
  }
  return QFont(font, &device);
}

// Rows that are printed: from row 1 up to the first whose unit cell is empty.
int PrintedRows(const ResultGrid& grid) {
  // Row 0 is the header and is never counted. For example, if rows 1 and 2 have units and row 3 is
  // empty, the result is 2. A grid with only a header gives 0.
  int rows = 0;
  while (rows + 1 < grid.RowCount() && !grid.rows[rows + 1][ColUnit].empty()) ++rows;
  return rows;
}

QString Text(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

QString ReportDateLine(const QDateTime& at, int page) {
  // A fixed English locale keeps day and month names independent of the system language.
  const QLocale english(QLocale::English, QLocale::UnitedStates);
  return english.toString(at, QStringLiteral("dddd, MMMM d, yyyy,   hh:mm AP")) +
         QStringLiteral("         Page ") + QString::number(page);
}

int PrintGrid(QPaintDevice& device, const std::function<void()>& newPage, const ResultGrid& grid,
              const GridLook& look, const ReportRequest& request) {
  const int width = device.width(), height = device.height();
  // The margins are 3% of each side, with 10 pixels more kept free on the right. With bars, the
  // table takes two thirds of the printable width. For example, width 1754 gives leftMargin 52,
  // printableWidth 1692, tableWidth 1128 and barWidth 564.
  const int leftMargin = width * 3 / 100, topMargin = height * 3 / 100;
  const int printableWidth = width - leftMargin - 10;
  const int printableHeight = height - 2 * topMargin;
  const int tableWidth = request.withBars ? printableWidth * 2 / 3 : printableWidth;
  const int barWidth = printableWidth - tableWidth;

  const QFont font = PrintFont(device);
  QFont boldFont = font;
  boldFont.setBold(true);
  const QFontMetrics plain(font, &device), bold(boldFont, &device);
  // The sample text covers an accented capital and a descender, and 12 pixels of padding are
  // added.
  const int rowHeight = plain.boundingRect(QStringLiteral("\u00C4Yg")).height() + 12;
  // Four rows are reserved for the three head lines and spare room. A page always holds at least
  // the header and one data row.
  const int rowsPerPage = std::max(printableHeight / rowHeight - 4, 2);
  const int dataRowsPerPage = rowsPerPage - 1;
  const int rows = PrintedRows(grid);
  // This is a ceiling division. For example, 61 rows at 30 per page give 3 pages, and 0 rows still
  // give 1 page.
  const int pages = std::max((rows + dataRowsPerPage - 1) / dataRowsPerPage, 1);
  const int lastPage = std::min(pages, request.lastPage);
  // A counting pass returns before a painter is opened, so the device stays untouched.
  if (request.countOnly) return lastPage;

  ColumnFitInput fit;
  fit.columns = grid.columns;
  for (int c = 0; c < grid.columns; ++c) {
    fit.shown[c] = grid.shown[c];
    fit.black[c] = look.textColour[c] == 0;
    if (!fit.shown[c]) continue;
    // The widest text is the bold header or any printed cell measured in its column's font.
    int widest = bold.horizontalAdvance(LocalisedHeader(grid.rows[0][c]));
    for (int r = 1; r <= rows; ++r) {
      widest = std::max(widest, (look.bold[c] ? bold : plain).horizontalAdvance(Text(grid.rows[r][c])));
    }
    // Printed texts keep 6 pixels from the cell edge: room for that as well.
    fit.natural[c] = widest + 6 + 6;
  }
  fit.clientWidth = tableWidth;
  const auto widths = FitColumnWidths(fit);
  // Only the last shown column gets a right border, and only when no bar column follows it.
  int lastShown = 0;
  for (int c = 0; c < grid.columns; ++c) {
    if (grid.shown[c]) lastShown = c;
  }

  QPainter p(&device);
  const QPen black(Qt::black, 1);
  auto colourOf = [&](int c) { return request.fullColour ? TextColour(look.textColour[c]) : QColor(Qt::black); };

  for (int page = request.firstPage; page <= lastPage; ++page) {
    if (page > request.firstPage) newPage();
    int y = topMargin;
    p.setFont(font);
    p.setPen(black);
    for (const QString& line : {ReportDateLine(request.printedAt, page),
                                Text(request.comment) + QStringLiteral("   /   ") + Text(request.total),
                                QStringLiteral("* : Values include child methods")}) {
      p.drawText(QRect(leftMargin, y, printableWidth, rowHeight), Qt::AlignLeft | Qt::AlignVCenter, line);
      y += rowHeight;
    }
    // For example, with 30 data rows per page, page 2 starts at row 31 and stops before row 61 or
    // after the last row, whichever comes first.
    const int firstRow = (page - 1) * dataRowsPerPage + 1;
    const int endRow = std::min(firstRow + dataRowsPerPage, rows + 1);  // exclusive
    // Row 0 is the header and is repeated at the top of every page.
    std::vector<int> printed = {0};
    for (int r = firstRow; r < endRow; ++r) printed.push_back(r);
    for (std::size_t i = 0; i < printed.size(); ++i) {
      const int r = printed[i];
      const bool header = r == 0;
      const bool lastOnPage = i + 1 == printed.size();
      int x = leftMargin;
      for (int c = 0; c < grid.columns; ++c) {
        if (!grid.shown[c]) continue;
        const QRect cell(x, y, widths[c], rowHeight);
        p.setPen(black);
        p.drawLine(cell.topLeft(), cell.topRight());
        p.drawLine(cell.topLeft(), cell.bottomLeft());
        if (c == lastShown && !request.withBars) p.drawLine(cell.topRight(), cell.bottomRight());
        // Only the page's last row gets a bottom line. Every other row's bottom edge is the next
        // row's top line.
        if (lastOnPage) p.drawLine(cell.bottomLeft(), cell.bottomRight());
        const bool right = ColumnAlignment(c) & Qt::AlignRight;
        p.setFont(look.bold[c] ? boldFont : font);
        // The headings as the window shows them, in the program's language.
        QString text = header ? LocalisedHeader(grid.rows[r][c]) : Text(grid.rows[r][c]);
        if (!right) {
          const QFontMetrics& m = look.bold[c] ? bold : plain;
          // Only left-aligned texts are shortened, and never below two characters. The first pass
          // drops one character and appends ".."; later passes drop the dots plus one character.
          // For example, "Abcdef" becomes "Abcde.." and then "Abcd..".
          while (m.horizontalAdvance(text) > widths[c] - 12 && text.size() > 2) {
            text.chop(text.endsWith(QStringLiteral("..")) ? 3 : 1);
            text += QStringLiteral("..");
          }
        }
        // Right-aligned cells and headers take the column colour; left-aligned data is always
        // black.
        p.setPen(right || header ? colourOf(c) : QColor(Qt::black));
        if (header) {
          p.drawText(cell, Qt::AlignCenter, text);
        } else if (right) {
          p.drawText(cell.adjusted(0, 0, -6, 0), Qt::AlignRight | Qt::AlignVCenter, text);
        } else {
          p.drawText(cell.adjusted(6, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, text);
        }
        const TCellStyle style = grid.styles[r][c];
        // Only cells whose style is neither normal nor none get a frame. In full colour a second,
        // inner frame is drawn as well.
        if (!header && style != TCellStyle::sgNormal && style != TCellStyle::sgNone) {
          p.setPen(request.fullColour ? StyleFrameColour(style) : QColor(Qt::black));
          p.setBrush(Qt::NoBrush);
          p.drawRect(cell.adjusted(2, 2, -3, -3));
          if (request.fullColour) p.drawRect(cell.adjusted(3, 3, -4, -4));
        }
        x += widths[c];
      }
      if (request.withBars) {
        const QRect cell(x, y, barWidth, rowHeight);
        p.setPen(black);
        p.setBrush(Qt::NoBrush);
        p.drawRect(cell);
        if (header) {
          p.setFont(font);
          p.drawText(cell, Qt::AlignCenter, QStringLiteral("Percentage of Runtime"));
        } else {
          const int inset = rowHeight * 15 / 100;
          // The last column is read as a percentage, accepting a comma as the decimal mark. Text
          // that does not parse gives 0, and no bar is drawn.
          const double percent = QString::fromStdString(grid.rows[r][grid.columns - 1])
                                     .replace(',', '.').toDouble();
          // For example, with barWidth 564 and rowHeight 40 the inset is 6, and 50% gives 550 * 50
          // / 100 = 275 pixels.
          const int bar = static_cast<int>((barWidth - 2 * inset - 2) * percent) / 100;
          if (bar > 0) {
            // The colour depends on the row's position on the page, not on its row number.
            p.setBrush(request.fullColour ? BarColour(static_cast<int>(i)) : QColor(128, 128, 128));
            p.drawRect(QRect(x + inset, y + inset, bar, rowHeight - 2 * inset));
          }
        }
      }
      y += rowHeight;
    }
  }
  return lastPage;
}

}  // namespace kv::ui
