// Every font's own name reads back as the same font, the system font's included.
#include "Platform/Graphics/Font.h"

#include <gtest/gtest.h>

TEST(FontNames, AFontsNameGivesTheSameFontBack)
{
    for (const auto& font : {fw::Font::systemFontOfSize(12), fw::Font::boldSystemFontOfSize(9),
                             fw::Font::labelFontOfSize(0)}) {
        auto back = fw::Font::fontWithName(font->fontName(), font->pointSize());
        ASSERT_TRUE(back) << font->fontName().toStdString();
        EXPECT_TRUE(back->isEqual(font.get())) << font->fontName().toStdString();
    }
}
