// A document whose archive nests collections far deeper than any plan: refused at the bound with
// the whole message, without walking the nesting.
#include "DocumentFixture.h"

#include "Platform/Archive/KeyedUnarchiver.h"
#include "Platform/Archive/PropertyList.h"
#include "Platform/Archive/PropertyListUID.h"
#include "Platform/Core/Dictionary.h"

namespace {
// The building of the archive is an array holding an array, levels deep.
QByteArray hostileNestingArchive(int levels)
{
    const auto uidOf = [](quint64 i) { return fw::Value(fw::PropertyListUID::create(i)); };
    std::vector<fw::Value> objects{fw::Value("$null"),
                                   fw::Dictionary::create({{"$classname", "Array"}, {"$classes", fw::Array::create({"Array"})}})};
    for (int i = 0; i < levels; ++i)
        objects.push_back(fw::Dictionary::create({{"$class", uidOf(1)}, {"fw.objects", fw::Array::create({uidOf(quint64(i) + 3)})}}));
    objects.push_back(fw::Value("end"));
    return fw::PropertyList::writeBinary(fw::Dictionary::create({{"$version", 100000},
                                                                 {"$archiver", "KeyedArchiver"},
                                                                 {"$top", fw::Dictionary::create({{"building", uidOf(2)}})},
                                                                 {"$objects", fw::make<fw::Array>(std::move(objects))}}),
                                         nullptr);
}
}  // namespace

TEST_F(DocumentTest, ADocumentNestedAHundredThousandDeepIsRefusedWithTheWholeMessage)
{
    fw::Ref<MyDocument> doc = makePlannedDocument();
    QString error;
    ASSERT_TRUE(doc->saveToURL(path("Deep.domovia"), &error)) << error.toStdString();
    doc->close();
    {
        QFile f(BundleAccess::objectsPathFromBundlePath(path("Deep.domovia")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(hostileNestingArchive(100000));
    }
    fw::LogCapture log;
    fw::Ref<MyDocument> read = fw::make<MyDocument>();
    read->init();
    EXPECT_FALSE(read->readFromURL(path("Deep.domovia"), MyDocument::DocumentType, &error));
    // Refused at the bound, not after the whole nesting was walked or put aside.
    const qsizetype open = error.lastIndexOf(QLatin1String("deeply ("));
    ASSERT_GT(open, 0) << error.toStdString();
    const qint64 levels = error.mid(open + 8).section(QLatin1Char(' '), 0, 0).toLongLong();
    EXPECT_GT(levels, 100);
    EXPECT_LE(levels, qint64(fw::KeyedUnarchiver::MaximumNesting) + 1);
    EXPECT_EQ(error, QStringLiteral("The document \"Deep.domovia\" is damaged and cannot be opened (the archive is nested too "
                                    "deeply (%1 levels)).")
                         .arg(levels));
    read->close();
}
