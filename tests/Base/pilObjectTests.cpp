#include "Classes/Base/pilContentImporter.h"
#include "Classes/Base/pilException.h"
#include "Classes/Base/pilFileStream_FILE.h"
#include "Classes/Base/pilTypes.h"
#include "Platform/Core/Log.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    QString path = dir.filePath(name);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return path;
}

struct CountingObject : pilObject {
    static bool customRelease(pilObject* o)
    {
        ++released;
        delete o;
        return true;
    }
    ReleaseFunction GetReleaseFunction() const override { return &customRelease; }
    static inline int released = 0;
};

}  // namespace

TEST(pilObject, ReleaseUsesTheObjectsReleaseFunction)
{
    EXPECT_FALSE(pilObject::Release(nullptr));
    EXPECT_TRUE(pilObject::Release(new pilObject()));
    CountingObject::released = 0;
    EXPECT_TRUE(pilObject::Release(new CountingObject()));
    EXPECT_EQ(CountingObject::released, 1);
}

TEST(pilFileStream, OpenModesAndTheirFailures)
{
    QTemporaryDir dir;
    fw::LogCapture log;
    QString missing = dir.filePath("missing.bin");
    EXPECT_EQ(OpenFile(missing, 1, 0), nullptr);
    EXPECT_TRUE(log.contains("OpenFile - fileHandle == NULL ( " + missing + " )"));
    EXPECT_FALSE(QFile::exists(missing));

    pilFileStream_FILE* w = OpenFile(missing, 2, 2);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Write("abcd", 4), 4u);
    pilObject::Release(w);
    EXPECT_EQ(QFileInfo(missing).size(), 4);

    // Kinds 1 and 3, read-only creation and write-only opening throw; kind 4 and no access fail.
    EXPECT_THROW(OpenFile(missing, 1, 1), int);
    EXPECT_THROW(OpenFile(missing, 3, 3), int);
    EXPECT_THROW(OpenFile(missing, 1, 2), int);
    EXPECT_THROW(OpenFile(missing, 2, 0), int);
    EXPECT_EQ(OpenFile(missing, 3, 4), nullptr);
    EXPECT_EQ(OpenFile(missing, 0, 0), nullptr);
    pilFileStream_FILE* rw = OpenFile(missing, 3, 0);
    ASSERT_NE(rw, nullptr);
    pilObject::Release(rw);
}

TEST(pilFileStream, ReadsSeeksAndEnd)
{
    QTemporaryDir dir;
    QString path = writeFile(dir, "four.bin", "wxyz");
    char buf[16] = {};
    pilFileStream_FILE* s = OpenFile(path, 1, 0);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->Read(buf, 4), 4u);
    EXPECT_FALSE(s->AtEnd());
    EXPECT_EQ(s->Seek(1, 7), 1);  // unknown origin: from the start
    EXPECT_EQ(s->Seek(-1, 2), 3);
    EXPECT_EQ(s->Seek(-2, 1), 1);
    s->Skip(1);
    EXPECT_EQ(s->Tell(), 2);
    EXPECT_EQ(s->GetSize(), 0);
    s->Seek(0, 0);
    EXPECT_EQ(s->Read(buf, 10), 4u);
    EXPECT_TRUE(s->AtEnd());
    EXPECT_EQ(QByteArray(buf, 4), "wxyz");
    pilObject::Release(s);
}

namespace {
struct SeekThrowing : pilStream {
    int code;
    explicit SeekThrowing(int c) : code(c) {}
    unsigned Read(void*, unsigned) override { return 0; }
    unsigned Write(const void*, unsigned) override { return 0; }
    long GetSize() override { return 0; }
    long Tell() override { return 0; }
    long Seek(long, int) override { throw pilStreamException(code); }
};
struct BareStream : pilStream {
    unsigned Read(void*, unsigned) override { return 0; }
    unsigned Write(const void*, unsigned) override { return 0; }
    long GetSize() override { return 0; }
    long Tell() override { return 0; }
};
}  // namespace

TEST(pilStream, SkipTranslatesCodeOneAndBaseSeekThrows)
{
    fw::LogCapture log;
    try {
        SeekThrowing(1).Skip(3);
        FAIL();
    } catch (const pilStreamException& e) {
        EXPECT_EQ(e.GetCode(), 2);
    }
    try {
        SeekThrowing(5).Skip(3);
        FAIL();
    } catch (const pilStreamException& e) {
        EXPECT_EQ(e.GetCode(), 5);
    }
    BareStream b;
    EXPECT_THROW(b.Seek(0, 0), int);
    EXPECT_FALSE(b.AtEnd());
    b.flags = 2;
    EXPECT_FALSE(b.IsFlag0Set());
    EXPECT_TRUE(b.IsFlag1Set());
}

TEST(pilException, DescriptionsAndLogLines)
{
    fw::LogCapture log;
    pilStreamException s;
    EXPECT_EQ(s.GetDescription(), "Unknown Exception / pilStreamException");
    EXPECT_EQ(s.GetType(), 11);
    EXPECT_EQ(s.GetCode(), 0);
    EXPECT_EQ(pilException(2, "x").GetDescription(), "InvalidIndex / x");
    EXPECT_EQ(pilException(0, "m").GetDescription(), "Unknown exception / m");
    EXPECT_EQ(pilException(3, "m").GetDescription(), "Invalid Argument / m");
    EXPECT_EQ(pilException(22, "m").GetDescription(), "Unknown Exception / m");
    EXPECT_EQ(pilException("alone").GetType(), 11);
    EXPECT_EQ(log.count("pilException - x"), 1);
    EXPECT_EQ(log.lines().at(1), " ");
}

TEST(pilTypes, SizesNamesAndInvalidIds)
{
    fw::LogCapture log;
    EXPECT_EQ(pilTypes::GetSize(4), 8);
    EXPECT_EQ(pilTypes::GetSize(9), 4);
    EXPECT_EQ(pilTypes::GetSize(16), 0);
    EXPECT_EQ(pilTypes::GetSize(18), -1);
    EXPECT_STREQ(pilTypes::GetName(18), "unknown");
    EXPECT_STREQ(pilTypes::GetName(15), "pilArray<uint8>");
    EXPECT_STREQ(pilTypes::GetName(-1), "void");
    try {
        pilTypes::GetSize(-1);
        FAIL();
    } catch (const pilException& e) {
        EXPECT_EQ(e.GetType(), 3);
    }
    int a = 0, b = 7;
    EXPECT_THROW(pilTypes::Set(&a, &b, -1), pilException);
    EXPECT_THROW(pilTypes::CopyConstruct(&a, &b, -1), pilException);
    pilTypes::Set(&a, &b, 1);
    EXPECT_EQ(a, 7);
    qint64 big = 0, src = 0x1122334455667788LL;
    pilTypes::Set(&big, &src, 4);
    EXPECT_EQ(big, src);
}

TEST(pilTypes, ReferenceValuesOwnOneReferencePerHolder)
{
    pilTypes::ByteArrayRef x = nullptr, y = nullptr;
    pilTypes::Construct(&x, 15);
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(x->GetCount(), 0u);
    EXPECT_EQ(x->GetReferenceCount(), 1);
    pilTypes::CopyConstruct(&y, &x, 15);
    EXPECT_EQ(y, x);
    EXPECT_EQ(x->GetReferenceCount(), 2);
    pilTypes::Destruct(&y, 15);
    EXPECT_EQ(y, nullptr);
    EXPECT_EQ(x->GetReferenceCount(), 1);
    pilTypes::Destruct(&x, 15);  // frees it (ASan would flag a leak or double free)

    pilTypes::StringRef s = nullptr, t = nullptr;
    QString hello("hello");
    pilTypes::StringRef h = &hello;
    pilTypes::CopyConstruct(&s, &h, 14);
    pilTypes::Set(&t, &s, 14);
    EXPECT_EQ(*t, "hello");
    EXPECT_NE(t, s);
    pilTypes::Destruct(&s, 14);
    pilTypes::Destruct(&t, 14);
    EXPECT_EQ(t, nullptr);
}

TEST(pilObjectBuffer, AtIsBoundsTested)
{
    pilObjectBuffer<unsigned char> b;
    ASSERT_TRUE(b.Allocate(3));
    *b.At(2) = 9;
    EXPECT_EQ(*b.Data(2), 9);
    EXPECT_EQ(b.GetCount(), 3u);
    EXPECT_EQ(b.GetSize(), 3u);
    EXPECT_THROW(b.At(3), int);
}

namespace {
// Answers the document it was given, to show it passes through.
struct RecordingImporter : pilContentImporter<int, int> {
    QString seenPath;
    QByteArray seenBytes;
    int* Import(pilStream* stream, unsigned, int* document, unsigned) override
    {
        seenPath = GetPath();
        char buf[8];
        seenBytes = QByteArray(buf, int(stream->Read(buf, sizeof buf)));
        return document;
    }
};
}  // namespace

TEST(pilContentImporter, ImportsOnlyFilesThatOpen)
{
    QTemporaryDir dir;
    fw::LogCapture log;
    RecordingImporter imp;
    int doc = 0;
    EXPECT_EQ(imp.ImportFile(dir.filePath("nope.3ds"), 0, &doc, 0), nullptr);
    EXPECT_TRUE(imp.seenPath.isEmpty());
    QString path = writeFile(dir, "m.3ds", "MM");
    EXPECT_EQ(imp.ImportFile(path, 0, &doc, 0), &doc);
    EXPECT_EQ(imp.seenPath, path);
    EXPECT_EQ(imp.seenBytes, "MM");
    EXPECT_TRUE(imp.GetPath().isEmpty());
}
