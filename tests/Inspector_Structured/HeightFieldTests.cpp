// The height shown for a wall and a room, and the button to the height editor, which says that
// the editor is not there yet instead of doing nothing.
#include "StructuredFieldsFixture.h"

#include "Classes/Base/Metrics.h"
#include "Classes/Inspector/FieWNCHeight.h"
#include "Classes/Model/AccessorServices.h"

#include "Platform/Core/Log.h"

TEST_F(StructuredFieldsTest, AWallAndARoomShowTheirHeightBesideTheButtonOfTheHeightEditor)
{
    Wall* wall = walls().front();
    Ceiling* r = room();
    ASSERT_TRUE(wall && r);
    const struct {
        const char* what;
        fw::Object* item;
    } cases[] = {{"a wall", wall}, {"a room", r}};
    for (const auto& c : cases) {
        select({c.item});
        auto* height = shown<FieWNCHeight>("showSCEditorPanel");
        ASSERT_TRUE(height) << c.what;
        float lo = 0, hi = 0;
        {
            AccessorDoc a(doc.get(), AccessorReason::AdHocRead, false);
            if (auto* w = dynamic_cast<Wall*>(c.item))
                w->wncGetMinHeight(&lo, &hi, a.services.get());
            else
                r->wncGetMinHeight(&lo, &hi, a.services.get());
        }
        const Metrics* m = Metrics::shared();
        const QString expected = m->lineStringFromValue(lo) == m->lineStringFromValue(hi)
                                     ? m->lineStringFromValue(lo)
                                     : m->lineStringFromValue(lo) + " - " + m->lineStringFromValue(hi);
        EXPECT_EQ(height->heightText(), expected) << c.what;
        EXPECT_FALSE(height->heightText().isEmpty()) << c.what;
        // The button asks the item for the height editor.
        EXPECT_TRUE(height->editButton()->isEnabled()) << c.what;
        EXPECT_FALSE(height->editButton()->action().isNull()) << c.what;
    }
    // It edits nothing.
    fw::LogCapture log;
    auto* height = shown<FieWNCHeight>("showSCEditorPanel");
    height->mssClipAndSetValue(fw::Value(10.0f), "properties.height", r);
    EXPECT_TRUE(log.contains("doesn't edit data"));
}
