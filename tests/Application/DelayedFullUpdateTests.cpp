// A document read from its file asks for one more full update a second after its window loaded;
// closing or releasing the document before then drops the request, so it never runs on a
// document that is gone.
#include "DocumentFixture.h"

#include "Platform/Core/RunLoop.h"

namespace {
// The delayed update is targeted at the document as the model sees it.
int pending(MyDocument* d)
{
    return fw::RunLoop::main().pendingPerformCount(static_cast<IModelDocument*>(d));
}

fw::Ref<MyDocument> readBack(DocumentTest& t, const QString& package)
{
    fw::Ref<MyDocument> read = fw::make<MyDocument>();
    read->init();
    QString error;
    EXPECT_TRUE(read->readFromURL(package, MyDocument::DocumentType, &error)) << error.toStdString();
    read->documentDidLoad();
    return read;
}
}  // namespace

TEST_F(DocumentTest, AReadDocumentAsksForAFullUpdateASecondAfterLoadingUnlessItCloses)
{
    fw::Ref<MyDocument> doc = makePlannedDocument();
    const QString package = path("Flat.domovia");
    QString error;
    ASSERT_TRUE(doc->saveToURL(package, &error)) << error.toStdString();
    // A new document has nothing to bring up to date.
    EXPECT_EQ(pending(doc.get()), 0);
    doc->close();
    doc = nullptr;

    fw::Ref<MyDocument> read = readBack(*this, package);
    ASSERT_TRUE(read->didLoadDocumentFromFile());
    EXPECT_EQ(pending(read.get()), 1);
    const PlanSnapshot loaded = snapshot(*read);
    fw::RunLoop::main().runFor(2, [&] { return pending(read.get()) == 0; });
    EXPECT_EQ(pending(read.get()), 0);
    EXPECT_EQ(snapshot(*read).lines, loaded.lines);

    read->close();
    read = readBack(*this, package);
    read->close();
    EXPECT_EQ(pending(read.get()), 0);

    read = readBack(*this, package);
    const void* gone = static_cast<IModelDocument*>(read.get());
    ASSERT_EQ(pending(read.get()), 1);
    read = nullptr;
    EXPECT_EQ(fw::RunLoop::main().pendingPerformCount(gone), 0);
}
