// Painting the visible part of the charset grid costs the same for a small and a
// huge charset: the view asks the model only for the rows it shows. The machine's
// load moves single runs; compare medians of interleaved repetitions:
//
//   vexil_bench_ui --benchmark_repetitions=20 --benchmark_enable_random_interleaving=true
//       --benchmark_report_aggregates_only=true

#include "CharsetDocument.h"
#include "CharsetUnit.h"
#include "TextPreviewWindow.h"
#include "UserDialogs.h"
#include "main.h"

#include <QAbstractItemView>
#include <QImage>
#include <QLineEdit>
#include <QTableView>
#include <QUrl>
#include <benchmark/benchmark.h>

namespace {

// Nothing in the benchmark asks the user anything.
class SilentDialogs : public UserDialogs {
public:
    QString askFileName(QWidget*, const FileRequest&) override { return {}; }
    void showError(QWidget*, const QString&) override { }
    void showNotice(QWidget*, const QString&) override { }
    bool askYesCancel(QWidget*, const QString&, DefaultAnswer) override { return false; }
    bool askYesNo(QWidget*, const QString&) override { return false; }
    void openUrl(const QUrl&) override { }
};

void PaintVisibleGrid(benchmark::State& state)
{
    const auto entries = static_cast<std::size_t>(state.range(0));
    vexil::Charset charset;
    charset.reserve(entries);
    // Every entry fully lit, so that each visible row costs the same to draw.
    for (std::size_t i = 0; i < entries; ++i)
        charset.append({ static_cast<std::uint8_t>(0x41 + i % 26), vexil::AllSegments });
    SilentDialogs dialogs;
    TForm1 window(charset, dialogs);
    window.show();
    auto* grid = window.findChild<QTableView*>(QStringLiteral("DrawGrid"));
    QWidget* viewport = grid->viewport();
    // Ten rows from the end: the view is full of entries for both sizes.
    grid->scrollTo(
        grid->model()->index(static_cast<int>(entries - 10), 1), QAbstractItemView::PositionAtTop);
    QImage target(viewport->size(), QImage::Format_ARGB32_Premultiplied);
    // Once untimed, so that glyph and layout caches are warm for either size.
    viewport->render(&target);
    for (auto _ : state) {
        viewport->render(&target);
        benchmark::DoNotOptimize(target.constBits());
    }
    state.counters["entries"] = static_cast<double>(entries);
}

// One edit of the charset with the text preview open, and the preview drawn
// again: the code lookup is rebuilt once for the edit. With only 26 codes the
// lookup must read every entry, the worst case. Every letter of the text is
// among the first ten codes, so that both sizes draw the same digits.
void EditWithTextPreviewOpen(benchmark::State& state)
{
    const auto entries = static_cast<std::size_t>(state.range(0));
    vexil::Charset charset;
    charset.reserve(entries);
    for (std::size_t i = 0; i < entries; ++i)
        charset.append({ static_cast<std::uint8_t>(0x41 + i % 26), vexil::AllSegments });
    CharsetDocument document(charset);
    TTextPreviewWindow preview(document, nullptr);
    preview.findChild<QLineEdit*>(QStringLiteral("labed_previewText"))
        ->setText(QStringLiteral("BADGE CHIEF"));
    preview.show();
    auto* row = preview.findChild<TDigitRow*>(QStringLiteral("pbox_previewDigits"));
    QImage target(row->size(), QImage::Format_ARGB32_Premultiplied);
    row->render(&target);
    vexil::SegmentWord data = 0;
    for (auto _ : state) {
        // The last entry: the lookup cannot stop early.
        document.setEntry(entries - 1, { 0x5A, data++ });
        row->render(&target);
        benchmark::DoNotOptimize(target.constBits());
    }
    state.counters["entries"] = static_cast<double>(entries);
}

} // namespace

BENCHMARK(PaintVisibleGrid)->Arg(10)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(EditWithTextPreviewOpen)->Arg(10)->Arg(100000)->Unit(benchmark::kMicrosecond);
