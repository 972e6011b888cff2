// render_guide GUIDE.md OUT.pdf [OUT2.pdf ...]: the Markdown guide as an A4 PDF.
#include <QFile>
#include <QGuiApplication>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextDocument>
#include <cstdio>

int main(int argc, char** argv) {
  // The application object comes before everything else, because the PDF writer and the text
  // layout use fonts, which need a GUI application.
  QGuiApplication app(argc, argv);
  if (argc < 3) {
    std::fputs("usage: render_guide GUIDE.md OUT.pdf [OUT2.pdf ...]\n", stderr);
    // Exit code 2 means wrong usage, and 1 means an unreadable guide.
    return 2;
  }
  QFile source(QString::fromLocal8Bit(argv[1]));
  if (!source.open(QIODevice::ReadOnly)) {
    std::fprintf(stderr, "render_guide: cannot read %s\n", argv[1]);
    return 1;
  }
  const QString markdown = QString::fromUtf8(source.readAll());
  // The Markdown is read once, and each further argument gets its own writer and document, giving
  // identical A4 PDFs with 20 mm margins.
  for (int i = 2; i < argc; ++i) {
    QPdfWriter pdf(QString::fromLocal8Bit(argv[i]));
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setPageMargins(QMarginsF(20, 20, 20, 20), QPageLayout::Millimeter);
    pdf.setTitle("Korvantis User Guide");
    QTextDocument document;
    document.setMarkdown(markdown);
    document.print(&pdf);
  }
  return 0;
}
