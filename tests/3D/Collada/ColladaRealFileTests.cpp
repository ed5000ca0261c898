// The shared test models beside the project, against the facts another importer computed for them
// (their README.md says how to compare). Skipped when the folder is absent, failed so in CI.

#include "ColladaFixture.h"
#include "tests/support/TestPaths.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <gtest/gtest.h>

#include <cmath>

namespace {

// The ".." steps are folded in the text alone, so the result is a plain path even when the folder
// does not exist.
QString sharedModels() { return QDir::cleanPath(testSourceDir() + QStringLiteral("/../../shared/import-models")); }

// One row of the table, its cells kept by column heading, so columns may be added or moved without
// a change here.
struct Reference {
    QString file;
    QHash<QString, QString> fields;
    // A missing column or a cell that is no number gives 0, so a misspelled key shows up as an
    // expected value of zero.
    double Number(const char* key) const { return fields.value(QLatin1String(key)).toDouble(); }
    QString Text(const char* key) const { return fields.value(QLatin1String(key)); }
};

// An empty result stands for a table that cannot be opened as well as for one without collada
// rows.
std::vector<Reference> colladaReferences()
{
    std::vector<Reference> out;
    QFile f(sharedModels() + QStringLiteral("/reference.tsv"));
    if (!f.open(QIODevice::ReadOnly))
        return out;
    const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Taking the first line by value gives an empty string for an empty file instead of reading
    // past the list.
    const QStringList header = lines.value(0).split(QLatin1Char('\t'));
    for (int i = 1; i < lines.size(); ++i) {
        const QStringList cells = lines[i].split(QLatin1Char('\t'));
        Reference r;
        // The shorter of heading and row sets the limit: a short row leaves its last columns unset
        // and extra cells are dropped. Trimming also removes the carriage return of Windows line
        // ends.
        for (int c = 0; c < header.size() && c < cells.size(); ++c)
            r.fields.insert(header[c].trimmed(), cells[c].trimmed());
        r.file = r.Text("file");
        if (r.Text("format") == QLatin1String("collada"))
            out.push_back(r);
    }
    return out;
}

TEST(ColladaRealFiles, EveryModelReadsAsTheOtherImporterCountsIt)
{
    const std::vector<Reference> references = colladaReferences();
    if (references.empty())
        SKIP_WITHOUT_SHARED_DATA("no shared test models at " << sharedModels().toStdString());
    for (const Reference& ref : references) {
        SCOPED_TRACE(ref.file.toStdString());
        const QString path = sharedModels() + QLatin1Char('/') + ref.file;
        fw::Ref<fw::XMLDocument> document = ModelImporter_Collada::ReadDocument(path);
        // Rows that expect an error must get past this point too: their XML has to parse, and only
        // reading the model may fail.
        ASSERT_TRUE(document);
        ColladaTest::ReadResult r = ColladaTest::readDocument(document.get(), path);
        const QString expect = ref.Text("expect");
        if (expect == QLatin1String("error")) {
            EXPECT_TRUE(r.failed);
            continue;
        }
        ASSERT_FALSE(r.failed) << r.message.toStdString();
        const ColladaTest::Facts facts = ColladaTest::factsOf(r.tree.get());
        // Such a model must load without a failure and yield nothing, so its remaining columns are
        // not looked at.
        if (expect == QLatin1String("load-no-geometry")) {
            EXPECT_EQ(facts.Triangles(), 0u);
            continue;
        }
        // Node instances are expanded: every instance is a mesh of its own in the tree.
        EXPECT_EQ(facts.Triangles(), size_t(ref.Number("world_triangles")));
        EXPECT_EQ(facts.materials.size(), size_t(ref.Number("materials")));
        // Triangles and materials are compared for every loaded model, the box only where the
        // table marks it as strict.
        if (ref.Text("bbox_strict") != QLatin1String("yes"))
            continue;
        const Vertex3f lo{float(ref.Number("bbox_min_x")), float(ref.Number("bbox_min_y")), float(ref.Number("bbox_min_z"))};
        const Vertex3f hi{float(ref.Number("bbox_max_x")), float(ref.Number("bbox_max_y")), float(ref.Number("bbox_max_z"))};
        const Vertex3f d = hi - lo;
        // One ten-thousandth of the box's diagonal, so the tolerance grows with the model: a box
        // of 3 by 4 by 0 has the diagonal 5 and allows 0.0005. The squares are summed in double to
        // keep large boxes precise.
        const double tolerance = 1e-4 * std::sqrt(double(d.x) * d.x + double(d.y) * d.y + double(d.z) * d.z);
        const Vertex3f min = facts.Min(), max = facts.Max();
        for (int k = 0; k < 3; ++k) {
            // Stepping from x by index relies on x, y and z being adjacent floats in that order in
            // Vertex3f.
            const float* a = &min.x;
            const float* b = &max.x;
            EXPECT_NEAR(a[k], (&lo.x)[k], tolerance) << "min " << k;
            EXPECT_NEAR(b[k], (&hi.x)[k], tolerance) << "max " << k;
        }
    }
}

}  // namespace
