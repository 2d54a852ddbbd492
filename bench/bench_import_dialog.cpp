// The import dialog's array list on files of many arrays: the list is built in
// linear time (ListArrays reports its fitted complexity) and the window is
// never stopped for long while the dialog lists them. The dialog benchmarks
// report, as counters, the longest stop of the window's event loop in
// milliseconds: at the start of the listing, while the list fills, at a change
// of the layout, when the list's popup opens, and at the next file's start.
//
//   vexil_bench_import --benchmark_repetitions=5 --benchmark_report_aggregates_only=true

#include "ImportDlg.h"
#include "UserDialogs.h"
#include "cimport/CArrayList.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QUrl>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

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

// A file of that many word arrays, each a table of the word layout.
std::filesystem::path ArraysFile(std::int64_t count)
{
    const auto path = std::filesystem::temp_directory_path()
        / ("vexil-bench-" + std::to_string(::getpid()) + "-arrays-" + std::to_string(count) + ".h");
    if (!std::filesystem::exists(path)) {
        std::ofstream out(path, std::ios::binary);
        for (std::int64_t i = 0; i < count; ++i)
            out << "const uint16_t t" << i << "[] = { 0x0477, 0x0006 };\n";
    }
    return path;
}

void ListArrays(benchmark::State& state)
{
    const auto path = ArraysFile(state.range(0));
    for (auto _ : state) {
        const vexil::CArrayList list = vexil::ListCArrays(path);
        benchmark::DoNotOptimize(list.choiceCount(vexil::efWordArray));
    }
    state.SetComplexityN(state.range(0));
    std::filesystem::remove(path);
}

// The longest that one turn of the event loop takes until done() says so.
template <class Done> double LongestTurnMs(Done done)
{
    double longest = 0;
    QElapsedTimer clock;
    while (!done()) {
        clock.start();
        QApplication::processEvents();
        longest = std::max(longest, static_cast<double>(clock.nsecsElapsed()) / 1e6);
    }
    return longest;
}

double ElapsedMs(const QElapsedTimer& clock)
{
    return static_cast<double>(clock.nsecsElapsed()) / 1e6;
}

void DialogListsArrays(benchmark::State& state)
{
    const auto path = ArraysFile(state.range(0));
    SilentDialogs dialogs;
    Tdlg_import dialog(dialogs);
    auto* layout = dialog.findChild<QComboBox*>(QStringLiteral("cbx_importLayout"));
    auto* arrays = dialog.findChild<QComboBox*>(QStringLiteral("cbx_importArray"));
    layout->setCurrentIndex(vexil::efWordArray);
    dialog.show();
    double prepare = 0;
    double filling = 0;
    double layoutChange = 0;
    double popup = 0;
    double next = 0;
    const auto small = ArraysFile(2);
    dialog.Prepare(small);
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        dialog.Prepare(path);
        prepare = std::max(prepare, ElapsedMs(clock));
        filling = std::max(filling, LongestTurnMs([&] { return !dialog.isListing(); }));
        if (arrays->count() != state.range(0))
            state.SkipWithError("not every array was listed");

        clock.start();
        layout->setCurrentIndex(vexil::efByteArray);
        layout->setCurrentIndex(vexil::efWordArray);
        layoutChange = std::max(layoutChange, ElapsedMs(clock) / 2);

        clock.start();
        arrays->showPopup();
        QApplication::processEvents();
        popup = std::max(popup, ElapsedMs(clock));
        arrays->hidePopup();

        // The next file's listing starts by letting go of this one's.
        clock.start();
        dialog.Prepare(small);
        next = std::max(next, ElapsedMs(clock));
    }
    state.counters["prepare_ms"] = prepare;
    state.counters["longest_turn_ms"] = filling;
    state.counters["layout_change_ms"] = layoutChange;
    state.counters["popup_ms"] = popup;
    state.counters["next_prepare_ms"] = next;
    std::filesystem::remove(path);
    std::filesystem::remove(small);
}

} // namespace

BENCHMARK(ListArrays)
    ->RangeMultiplier(10)
    ->Range(3000, 300000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK(DialogListsArrays)->Arg(300000)->Unit(benchmark::kMillisecond)->Iterations(3);
