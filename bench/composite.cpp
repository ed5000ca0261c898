// Composite fronts: a kitchen front of 1,000 cells (a split tree of 1,999 nodes) read from its
// composite string and written back. Against splitting the same text at the same separators
// into its pieces (reading) and joining those pieces again (writing), the text work any
// reader or writer of the format does. Figures are compared as ratios within one run.
#include "bench/RatioReport.h"

#include "Classes/Model/Composite.h"

#include <benchmark/benchmark.h>

#include <functional>

namespace {

// Columns of drawers: the front is split side by side into 40 columns, each column into 25
// drawers one above the other, every cell with a template, a material and two parameters.
QString kitchenFront()
{
    auto c = fw::make<MutableComposite>(nullptr, nullptr);
    int unique = 0;
    QStringList cells, entries;
    auto cell = [&](fw::Rect r, int mode, bool leaf) {
        const int u = ++unique;
        QString t = QString("unique=%1+splitMode=%2+pos={%3, %4}+size={%5, %6}").arg(u).arg(mode).arg(r.origin.x).arg(r.origin.y)
                        .arg(r.size.width).arg(r.size.height);
        if (leaf)
            t += QString("+incompletePath=Models:Kitchen/Drawer%1.xml+mconfig_id_front=%2+handle_offset=2.5+depth=56").arg(u % 7).arg(u % 13);
        cells << t;
        return u;
    };
    // A chain of splits: each node splits off one piece and leaves the rest to its second child.
    std::function<int(fw::Rect, int, int)> split = [&](fw::Rect r, int pieces, int mode) -> int {
        if (pieces == 1)
            return mode == 1 ? split(r, 25, 2) : cell(r, 0, true);
        const int self = cell(r, mode, false);
        const qsizetype entry = entries.size();  // entries in pre-order, as the writer gives them
        entries << QString();
        fw::Rect first = r, rest = r;
        if (mode == 1) {
            first.size.width = r.size.width / pieces;
            rest.origin.x += first.size.width;
            rest.size.width -= first.size.width;
        } else {
            first.size.height = r.size.height / pieces;
            rest.origin.y += first.size.height;
            rest.size.height -= first.size.height;
        }
        const int a = mode == 1 ? split(first, 25, 2) : cell(first, 0, true);
        const int b = split(rest, pieces - 1, mode);
        entries[entry] = QString("%1#%2,%3").arg(self).arg(a).arg(b);
        return self;
    };
    split(fw::Rect(0, 0, 1, 1), 40, 1);
    c->resetWithCompositeString("type=kitchen * " + cells.join(" # ") + " *  * " + entries.join(";"));
    return c->compositeString();  // in the writer's own form
}

const QString& front()
{
    static const QString text = kitchenFront();
    return text;
}

void BM_CompositeParse(benchmark::State& state)
{
    const QString& text = front();
    auto c = fw::make<MutableComposite>(nullptr, nullptr);
    for (auto _ : state) {
        // A fresh composite each time: no cells to reuse.
        c = fw::make<MutableComposite>(nullptr, nullptr);
        c->resetWithCompositeString(text);
        benchmark::DoNotOptimize(c->rootHierarchy());
    }
    state.counters["cells"] = double(c->leaves().size());
}
BENCHMARK(BM_CompositeParse)->Name("Composite/Parse")->Unit(benchmark::kMillisecond);

void BM_BaselineParse(benchmark::State& state)
{
    const QString& text = front();
    for (auto _ : state) {
        size_t pieces = 0;
        const QStringList parts = text.split(" * ");
        for (const QString& cellText : parts[1].split(" # "))
            for (const QString& pair : cellText.split('+'))
                pieces += size_t(pair.split('=').size());
        for (const QString& entry : parts[3].split(';'))
            pieces += size_t(entry.split('#').size());
        benchmark::DoNotOptimize(pieces);
    }
}
BENCHMARK(BM_BaselineParse)->Name("Baseline/Parse")->Unit(benchmark::kMillisecond);

void BM_CompositePrint(benchmark::State& state)
{
    auto c = fw::make<MutableComposite>(nullptr, nullptr);
    c->resetWithCompositeString(front());
    for (auto _ : state)
        benchmark::DoNotOptimize(c->compositeString());
}
BENCHMARK(BM_CompositePrint)->Name("Composite/Print")->Unit(benchmark::kMillisecond);

void BM_BaselinePrint(benchmark::State& state)
{
    // The pieces split once; each round joins them back in the same shape.
    std::vector<std::vector<QStringList>> cells;
    const QStringList parts = front().split(" * ");
    for (const QString& cellText : parts[1].split(" # ")) {
        std::vector<QStringList> pairs;
        for (const QString& pair : cellText.split('+'))
            pairs.push_back(pair.split('='));
        cells.push_back(std::move(pairs));
    }
    const QStringList entries = parts[3].split(';');
    for (auto _ : state) {
        QStringList cellTexts;
        for (const auto& pairs : cells) {
            QStringList joined;
            for (const QStringList& kv : pairs)
                joined << kv.join('=');
            cellTexts << joined.join('+');
        }
        benchmark::DoNotOptimize(QString("type=kitchen * " + cellTexts.join(" # ") + " *  * " + entries.join(';')));
    }
}
BENCHMARK(BM_BaselinePrint)->Name("Baseline/Print")->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    return bench::runWithRatios(argc, argv, {{"Composite", "Baseline"}});
}
