// Menu items' key equivalents: what the menu shows and which key presses they answer, function keys
// included.
#include "Platform/Graphics/Image.h"
#include "Platform/UI/Event.h"
#include "Platform/UI/MenuItem.h"

#include <QtGui/QAction>
#include <QtGui/QIcon>
#include <QtGui/QKeyEvent>
#include <gtest/gtest.h>

TEST(MenuKeyEquivalent, ShownAsTheKeysThatSendIt)
{
    const struct {
        QString equivalent;
        unsigned mask;
        const char* shown;
    } cases[] = {
        {"s", fw::CommandKeyMask, "Ctrl+S"},
        {"s", fw::CommandKeyMask | fw::ShiftKeyMask, "Ctrl+Shift+S"},
        {"Z", fw::CommandKeyMask, "Ctrl+Shift+Z"},
        {QString(QChar(ushort(fw::FunctionKey::F1 + 10))), 0, "F11"},
        {QString(QChar(ushort(fw::FunctionKey::F1))), fw::CommandKeyMask, "Ctrl+F1"},
        {QString(QChar(ushort(fw::FunctionKey::PageDown))), 0, "PgDown"},
    };
    for (const auto& c : cases) {
        auto item = fw::MenuItem::itemWithTitle("Item", fw::Selector("doIt:"), c.equivalent);
        item->setKeyEquivalentModifierMask(c.mask);
        EXPECT_EQ(item->_action()->shortcut().toString(QKeySequence::PortableText), QString::fromLatin1(c.shown))
            << c.shown;
    }
}

TEST(MenuKeyEquivalent, AFunctionKeyPressMatchesItsItem)
{
    auto fullScreen = fw::MenuItem::itemWithTitle("Full Screen", fw::Selector("toggleFullScreen:"),
                                                  QString(QChar(ushort(fw::FunctionKey::F1 + 10))));
    fullScreen->setKeyEquivalentModifierMask(0);
    const QKeyEvent f11(QEvent::KeyPress, Qt::Key_F11, Qt::NoModifier);
    const QKeyEvent f12(QEvent::KeyPress, Qt::Key_F12, Qt::NoModifier);
    const QKeyEvent ctrlF11(QEvent::KeyPress, Qt::Key_F11, Qt::ControlModifier);
    EXPECT_TRUE(fullScreen->matchesKeyEquivalent(fw::Event::fromQt(f11, nullptr, fw::Point()).get()));
    EXPECT_FALSE(fullScreen->matchesKeyEquivalent(fw::Event::fromQt(f12, nullptr, fw::Point()).get()));
    EXPECT_FALSE(fullScreen->matchesKeyEquivalent(fw::Event::fromQt(ctrlF11, nullptr, fw::Point()).get()));
}

TEST(MenuItemImage, ShownBeforeTheTitleAndGoneWhenCleared)
{
    auto item = fw::MenuItem::itemWithTitle("Oak");
    fw::Ref<fw::Image> image = fw::Image::imageWithPixelSize(14, 14, fw::Size(14, 14));
    for (int y = 0; y < 14; ++y)
        for (int x = 0; x < 14; ++x)
            image->setColorAtPixel(fw::Color::calibratedRGB(1, 0, 0, 1), x, y);
    // Set before and after the item's menu action exists: both reach what the menu shows.
    item->setImage(image);
    QAction* action = item->_action();
    ASSERT_FALSE(action->icon().isNull());
    const QImage shown = action->icon().pixmap(14, 14).toImage();
    EXPECT_EQ(QColor(shown.pixel(7, 7)), QColor(255, 0, 0));
    EXPECT_EQ(item->image(), image.get());
    item->setImage(nullptr);
    EXPECT_TRUE(action->icon().isNull());
    EXPECT_EQ(item->image(), nullptr);
}
