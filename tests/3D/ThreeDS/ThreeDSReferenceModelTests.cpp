// The shared 3DS models against the facts another reader gives for them (their README), and each
// of them cut at every chunk boundary and at every byte: an error or a smaller model, never a
// crash or a hang.

#include "tests/3D/ThreeDS/ThreeDSFixture.h"

#include "Platform/Core/Log.h"
#include "tests/support/TestPaths.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QSet>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

using namespace threeds_test;
using nxFileFormat_3DS::Scene;

namespace {

// Checks the importer against a table of known facts and against damaged copies of the same
// models. The table's rows for 3DS files drive both tests, which are skipped when it cannot be
// read or has no such row. The first test compares each model at three stages: the scene as read,
// the meshes built from it and the finished import. The second cuts each model short, using a
// small chunk walker of its own to find the boundaries, so that the reader is not checked against
// itself.
QString sharedModels() { return QDir::cleanPath(testSourceDir() + QStringLiteral("/../../shared/import-models")); }

// One row of the table, with its cells kept as text under their column names. A column that is
// missing reads as an empty string, and as 0 through number(), so a misspelt key does not fail by
// itself.
struct Reference {
    QString file;
    std::map<QString, QString> facts;
    QString operator[](const char* key) const
    {
        auto it = facts.find(QString::fromLatin1(key));
        return it == facts.end() ? QString() : it->second;
    }
    double number(const char* key) const { return (*this)[key].toDouble(); }
};

std::vector<Reference> threeDSReferences()
{
    std::vector<Reference> rows;
    QFile f(sharedModels() + QStringLiteral("/reference.tsv"));
    if (!f.open(QIODevice::ReadOnly))
        return rows;
    const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // value() gives an empty string for an empty file, where indexing would be out of range; the
    // cells below use it too, so a short row gets empty facts.
    const QStringList header = lines.value(0).split(QLatin1Char('\t'));
    for (int i = 1; i < lines.size(); ++i) {
        const QStringList cells = lines[i].split(QLatin1Char('\t'));
        Reference r;
        for (int k = 0; k < header.size(); ++k)
            r.facts[header[k]] = cells.value(k);
        r.file = r["file"];
        if (r["format"] == QLatin1String("3ds"))
            rows.push_back(r);
    }
    return rows;
}

// An unreadable model fails the test that asks for it (an empty file is read as empty).
QByteArray readModel(const QString& name)
{
    QFile f(sharedModels() + QLatin1Char('/') + name);
    if (!f.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "cannot read the shared model " << f.fileName().toStdString();
        return {};
    }
    return f.readAll();
}

// The offsets where a chunk starts, walked as the reader walks them (containers are entered).
std::vector<int> chunkStarts(const QByteArray& bytes)
{
    // Only chunks whose children start right after the six-byte header belong here. The object
    // chunk 0x4000 has its name in between and is handled separately below.
    static const QSet<int> containers = {0x4D4D, 0x3D3D, 0xAFFF, 0xA010, 0xA020, 0xA030, 0xA040, 0xA041, 0xA050,
                                         0xA052, 0xA053, 0xA084, 0xA200, 0x4100, 0xB000, 0xB002};
    std::vector<int> starts;
    std::vector<int> pending{0};
    // An offset can be queued twice: the last child of a container ends where the container ends,
    // and both push that offset. Without this set the walk would list it twice.
    QSet<int> seen;
    while (!pending.empty()) {
        const int at = pending.back();
        pending.pop_back();
        // This also drops the end of the file, which the last chunk pushes as if another one
        // followed.
        if (at + 6 > bytes.size() || seen.contains(at))
            continue;
        seen.insert(at);
        starts.push_back(at);
        const int id = uint8_t(bytes[at]) | uint8_t(bytes[at + 1]) << 8;
        // The top byte is widened to unsigned before the shift, so a length with its highest bit
        // set stays a large number instead of turning negative.
        const uint32_t length = uint8_t(bytes[at + 2]) | uint8_t(bytes[at + 3]) << 8 | uint8_t(bytes[at + 4]) << 16 |
                                uint32_t(uint8_t(bytes[at + 5])) << 24;
        // A length below 6 would lead back into the chunk's own header. Its start still counts,
        // but nothing is followed from it.
        if (length < 6)
            continue;
        if (containers.contains(id))
            pending.push_back(at + 6);
        // The first child comes after the name's zero: for an object at 20 named C, the name is at
        // 26, the zero at 27 and the child at 28.
        if (id == 0x4000) {
            const int zero = bytes.indexOf('\0', at + 6);
            if (zero > 0)
                pending.push_back(zero + 1);
        }
        // The sum is made in 64 bits because a length near 4 GB would overflow an int. A chunk
        // that claims too much has no next neighbour, though its children have been queued
        // already.
        if (qint64(at) + length <= bytes.size())
            pending.push_back(at + int(length));
    }
    // The stack visits later neighbours before children, so the offsets come out of file order.
    std::sort(starts.begin(), starts.end());
    return starts;
}

TEST(ThreeDSReferenceModels, EachModelGivesTheOtherReadersFacts)
{
    const std::vector<Reference> rows = threeDSReferences();
    if (rows.empty())
        SKIP_WITHOUT_SHARED_DATA("no shared models at " << sharedModels().toStdString());
    for (const Reference& r : rows) {
        SCOPED_TRACE(r.file.toStdString());
        const QString path = sharedModels() + QLatin1Char('/') + r.file;
        // For these rows only the refusal and its message are checked; the facts below would have
        // nothing to compare with.
        if (r["expect"] == QLatin1String("error")) {
            QString error;
            Imported model(nxModelImporter_3DS::ImportPath(path, 0, &error));
            EXPECT_FALSE(model);
            EXPECT_FALSE(error.isEmpty());
            continue;
        }
        Scene scene;
        QString error;
        ASSERT_TRUE(readScene(readModel(r.file), scene, &error)) << error.toStdString();
        size_t faces = 0;
        QSet<QString> textures;
        // The box starts inside out, so the first vertex sets both corners.
        Vertex3f lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
        for (const auto& object : scene.objects)
            for (const auto& mesh : object.meshes) {
                faces += mesh.faces.size();
                for (const Vertex3f& v : mesh.vertices) {
                    lo = {std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z)};
                    hi = {std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z)};
                }
            }
        // A set, because several materials may share one texture file; the names from the table
        // are put into a set as well.
        for (const auto& m : scene.materials)
            if (!m.textureFileName.isEmpty())
                textures.insert(m.textureFileName);
        EXPECT_EQ(int(faces), r["raw_faces"].toInt());
        // The other reader adds a default material to a file that has none.
        EXPECT_EQ(std::max<int>(1, int(scene.materials.size())), r["materials"].toInt());
        const QStringList refs = r["texture_refs"].split(QLatin1Char('|'), Qt::SkipEmptyParts);
        EXPECT_EQ(textures, QSet<QString>(refs.begin(), refs.end()));

        // Every face lies in one group or its mesh has none: the model shows each of them.
        auto report = nxModelImporter_3DS::BuildMeshes(scene, 0, nxModelImporter_3DS::ImporterMatrix());
        EXPECT_EQ(report.droppedFaces, 0);
        size_t triangles = 0;
        for (const auto& built : report.meshes) {
            // A two-sided material doubles the built triangles, while the table counts each face
            // once: 24 built triangles stand for 12 faces. A negative material index means that
            // the mesh has none, and must not be used to index the list.
            const bool twoSided = built.material >= 0 && scene.materials[size_t(built.material)].twoSided;
            triangles += built.builder->Triangles().size() / (twoSided ? 2 : 1);
        }
        EXPECT_EQ(int(triangles), r["tri_faces"].toInt());

        // The box in the file's axes: its x, then its y as our depth and its z as our height.
        if (r["bbox_strict"] == QLatin1String("yes")) {
            const double dx = r.number("doc_max_x") - r.number("doc_min_x");
            const double dy = r.number("doc_max_y") - r.number("doc_min_y");
            const double dz = r.number("doc_max_z") - r.number("doc_min_z");
            // The tolerance grows with the model: a box of 3 by 4 by 12 has a diagonal of 13 and
            // may be off by 0.0013.
            const double tolerance = 1e-4 * std::sqrt(dx * dx + dy * dy + dz * dz);
            EXPECT_NEAR(lo.x, r.number("doc_min_x"), tolerance);
            EXPECT_NEAR(hi.x, r.number("doc_max_x"), tolerance);
            EXPECT_NEAR(lo.z, r.number("doc_min_y"), tolerance);
            EXPECT_NEAR(hi.z, r.number("doc_max_y"), tolerance);
            EXPECT_NEAR(lo.y, r.number("doc_min_z"), tolerance);
            EXPECT_NEAR(hi.y, r.number("doc_max_z"), tolerance);
        }
        Imported model(importBytes(readModel(r.file)));
        ASSERT_TRUE(model);
        // At least, not exactly, because the back sides of two-sided materials are not divided out
        // here.
        EXPECT_GE(int(triangleCount(model.get())), r["tri_faces"].toInt());
    }
}

TEST(ThreeDSReferenceModels, CutAtEveryChunkBoundaryAndEveryByte)
{
    const std::vector<Reference> rows = threeDSReferences();
    if (rows.empty())
        SKIP_WITHOUT_SHARED_DATA("no shared models at " << sharedModels().toStdString());
    fw::LogCapture log;
    for (const Reference& r : rows) {
        const QByteArray whole = readModel(r.file);
        // There is nothing to cut in an empty file, and readModel has already reported one that
        // could not be opened.
        if (whole.isEmpty())
            continue;
        SCOPED_TRACE(r.file.toStdString());
        Imported full(importBytes(whole));
        ASSERT_TRUE(full);
        const size_t fullTriangles = triangleCount(full.get());
        const std::vector<int> starts = chunkStarts(whole);
        // Guards the loop below: if the walker got lost after the first few headers, hardly any
        // cut would be tried and the test would pass without testing much.
        EXPECT_GT(starts.size(), 5u);
        for (int cut : starts) {
            // A cut at 0 leaves no data at all, which is an error and not a smaller model; the
            // loop over all bytes covers it.
            if (cut == 0)
                continue;
            // Ending right before a chunk: the model read so far.
            QString error;
            Imported part(importBytes(whole.left(cut), 0, &error));
            ASSERT_TRUE(part) << "cut at " << cut << ": " << error.toStdString();
            EXPECT_LE(triangleCount(part.get()), fullTriangles) << "cut at " << cut;
        }
        // Here a cut may land inside a chunk, so both outcomes are allowed, but a failure must
        // carry a message and a success must not have more triangles than the whole model. The
        // model is imported once per byte, so large files make this test slow.
        for (int cut = 0; cut < whole.size(); ++cut) {
            QString error;
            Imported part(importBytes(whole.left(cut), 0, &error));
            if (part)
                EXPECT_LE(triangleCount(part.get()), fullTriangles) << "cut at " << cut;
            else
                EXPECT_FALSE(error.isEmpty()) << "cut at " << cut;
        }
    }
}

}  // namespace
