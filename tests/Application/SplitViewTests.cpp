// Split-view descriptions: their text form, applying them, storing and restoring through the defaults.
#include "WindowFixture.h"

namespace {
fw::Ref<ContainerTemplate> placeholder(const char* name, double w = 100, double h = 100)
{
    auto p = fw::make<ContainerTemplate>();
    p->initWithFrame_svName(fw::Rect(0, 0, w, h), QLatin1String(name));
    return p;
}

fw::Ref<ThickSplitView> thickWithPlanAndGL(double height)
{
    auto thick = fw::make<ThickSplitView>();
    thick->initWithFrame_document(fw::Rect(0, 0, 600, height), nullptr);
    thick->addSubview(placeholder("FVScrollView", 600, 300));
    thick->addSubview(placeholder("GLContainer", 600, 300));
    return thick;
}

QString partsText(const DelSplitViewDesc& d)
{
    QStringList parts;
    for (const auto& p : d.parts())
        parts << (p.flexible ? p.name + "/flex" : QString("%1/%2").arg(p.name).arg(p.pixels));
    return parts.join(' ');
}

double heightOf(const fw::View* split, const char* name)
{
    for (const auto& sub : split->subviews())
        if (svName(sub.get()) == QLatin1String(name))
            return sub->frame().size.height;
    return -1;
}
}  // namespace

TEST_F(DocumentTest, SplitViewDescriptionsParseAsTheirTextSays)
{
    struct Case {
        const char* text;
        const char* parts;
        const char* log;  // a line the parse must log, or ""
    };
    const Case cases[] = {
        {"FVScrollView>flexible;GLContainer>fix@400;", "FVScrollView/flex GLContainer/400", ""},
        // Every part ends with ";": without the last one the last part is lost.
        {"FVScrollView>flexible;GLContainer>fix@400", "FVScrollView/flex", ""},
        {"", "", ""},
        {"A>anything;B>x@250;", "A/flex B/250", ""},
        {"NoKind;A>fix@10;", "A/10", "unsupported format"},
        {"A>fix@1@2;B>flexible;", "B/flex", "unsupported format"},
        {"A>b>c;", "", "unsupported format"},
    };
    for (const Case& c : cases) {
        fw::LogCapture log;
        const DelSplitViewDesc d = DelSplitViewDesc::descWithFormatString(c.text);
        EXPECT_EQ(partsText(d), QString(c.parts)) << c.text;
        if (*c.log) {
            EXPECT_TRUE(log.contains(c.log)) << c.text;
        }
    }
    // The text form of a parsed description is the text again.
    const QString text = "LibraryBackground>fix@300;ThickSplitView>flexible;InspectorBackground>fix@310;";
    EXPECT_EQ(DelSplitViewDesc::descWithFormatString(text).formatString(), text);
}

TEST_F(DocumentTest, ApplyingADescriptionSharesOutTheLengthAboveTheMinimum)
{
    // No stored description: the 3D container gets 400, the plan the rest less the 4-pixel divider.
    fw::Ref<ThickSplitView> thick = thickWithPlanAndGL(900);
    thick->doGetDefaultSplitViewDesc()->applyToSplitView(thick.get());
    EXPECT_EQ(heightOf(thick.get(), "GLContainer"), 400);
    EXPECT_EQ(heightOf(thick.get(), "FVScrollView"), 496);
    EXPECT_EQ(thick->subviews()[1]->frame().origin.y, 500);

    // A fixed length below the minimum is applied as 260.
    DelSplitViewDesc::descWithFormatString("FVScrollView>flexible;GLContainer>fix@100;").applyToSplitView(thick.get());
    EXPECT_EQ(heightOf(thick.get(), "GLContainer"), 260);
    EXPECT_EQ(heightOf(thick.get(), "FVScrollView"), 636);

    // One part for two subviews: nothing is applied.
    DelSplitViewDesc::descWithFormatString("FVScrollView>flexible;GLContainer>fix@500").applyToSplitView(thick.get());
    EXPECT_TRUE(quiet.contains("invalid"));
    EXPECT_EQ(heightOf(thick.get(), "GLContainer"), 260);

    // Names that match no subview leave it without length before the split view's own adjustment.
    fw::LogCapture log;
    DelSplitViewDesc::descWithFormatString("FVScrollView>flexible;Other>fix@500;").applyToSplitView(thick.get());
    EXPECT_TRUE(log.contains("no part found"));
    EXPECT_EQ(heightOf(thick.get(), "FVScrollView"), 896);
    EXPECT_EQ(heightOf(thick.get(), "GLContainer"), 0);
}

TEST_F(DocumentTest, SplitViewSizesRoundTripThroughTheDefaults)
{
    fw::Ref<MyDocument> doc = makeNewDocument();
    fw::Ref<ThickSplitView> thick = thickWithPlanAndGL(900);
    thick->documentDidLoad(doc.get());
    EXPECT_EQ(thick->dfGetUnique(), "SVFrames_ThickSplitView_2");
    EXPECT_EQ(heightOf(thick.get(), "GLContainer"), 400);
    // The user drags the divider; closing stores the layout under the class and count.
    thick->setPosition(550, 0);
    EXPECT_EQ(heightOf(thick.get(), "GLContainer"), 346);
    thick->documentWillClose();
    EXPECT_EQ(fw::UserDefaults::standardUserDefaults().stringForKey("SVFrames_ThickSplitView_2"),
              "FVScrollView>flexible;GLContainer>fix@346;");

    fw::Ref<ThickSplitView> next = thickWithPlanAndGL(900);
    next->documentDidLoad(doc.get());
    EXPECT_EQ(heightOf(next.get(), "GLContainer"), 346);
    EXPECT_EQ(heightOf(next.get(), "FVScrollView"), 550);
    next->documentWillClose();

    // A stored value that is no text is not parsed: the split view keeps its proportions (300:300).
    fw::UserDefaults::standardUserDefaults().setInteger(5, "SVFrames_ThickSplitView_2");
    fw::Ref<ThickSplitView> broken = thickWithPlanAndGL(900);
    broken->documentDidLoad(doc.get());
    EXPECT_TRUE(quiet.contains("can't parse stored desc"));
    EXPECT_EQ(heightOf(broken.get(), "GLContainer"), 448);
    EXPECT_EQ(heightOf(broken.get(), "FVScrollView"), 448);
    broken->documentWillClose();

    // The thin split view with one pane gone (in its own window) stores under the key for two
    // subviews, the side panel left at its width.
    auto thin = fw::make<ThinSplitView>();
    thin->initWithFrame(fw::Rect(0, 0, 1200, 700));
    auto inner = fw::make<ThickSplitView>();
    inner->initWithFrame_document(fw::Rect(0, 0, 600, 700), nullptr);
    thin->addSubviewSorted(inner);
    thin->addSubviewSorted(placeholder("LibraryBackground", 320, 700));
    EXPECT_EQ(subviewNames(thin.get()), QStringList({"LibraryBackground", "ThickSplitView"}));
    const int width = int(thin->subviews().front()->frame().size.width);
    ASSERT_GT(width, 0);
    EXPECT_EQ(thin->dfMakeDescription(), QStringLiteral("LibraryBackground>fix@%1;ThickSplitView>flexible;").arg(width));
    EXPECT_FALSE(quiet.contains("invalid class name"));
    thin->storeDescInUserDefaults();
    EXPECT_TRUE(fw::UserDefaults::standardUserDefaults().hasUserValueForKey("SVFrames_ThinSplitView_2"));
    doc->close();
}

TEST_F(DocumentTest, DividersKeepTheMinimumAndTheGrowingViewTakesAResize)
{
    fw::Ref<MyDocument> doc = makeNewDocument();
    auto thin = fw::make<ThinSplitView>();
    thin->initWithFrame(fw::Rect(0, 0, 1400, 700));
    auto thick = fw::make<ThickSplitView>();
    thick->initWithFrame_document(fw::Rect(0, 0, 600, 700), nullptr);
    thin->addSubviewSorted(placeholder("InspectorBackground", 100, 700));
    thin->addSubviewSorted(thick);
    thin->addSubviewSorted(placeholder("LibraryBackground", 100, 700));
    EXPECT_EQ(subviewNames(thin.get()), QStringList({"LibraryBackground", "ThickSplitView", "InspectorBackground"}));
    thin->documentDidLoad(doc.get());
    EXPECT_EQ(thin->subviews()[0]->frame().size.width, 300);
    EXPECT_EQ(thin->subviews()[1]->frame().size.width, 798);
    EXPECT_EQ(thin->subviews()[2]->frame().size.width, 300);

    // The first divider stays 1 + 260 from the start; the second leaves 260 after it.
    const SplitViewDelegate& d = SplitViewDelegate::shared();
    EXPECT_EQ(d.constrainMinCoordinate(thin.get(), 10, 0), 261);
    EXPECT_EQ(d.constrainMinCoordinate(thin.get(), 500, 0), 500);
    EXPECT_EQ(d.constrainMaxCoordinate(thin.get(), 1300, 1), 1400 - 1 - 260);
    thin->setPosition(50, 0);
    EXPECT_EQ(thin->subviews()[0]->frame().size.width, 261);

    // A wider window widens the thick split view only; a narrower one never below the minimum.
    thin->setFrame(fw::Rect(0, 0, 1600, 700));
    EXPECT_EQ(thin->subviews()[0]->frame().size.width, 261);
    EXPECT_EQ(thin->subviews()[2]->frame().size.width, 300);
    EXPECT_NEAR(thin->subviews()[1]->frame().size.width, 1600 - 261 - 300 - 2, 0.5);
    thin->documentWillClose();
    doc->close();
}
