// A preference changed in the preferences window reaches the document window at once: the floor
// names the toolbar's floor pop-up shows follow the chosen naming while the preferences stay open
// (the ground floor keeps its name; the one above is floor 1 or floor 2).
#include "RoadFixture.h"
#include "RoadPlan.h"

#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QWidget>

class RoadPreferences : public RoadTest {
protected:
    // The shown window with the preferences' "Factory Settings" button.
    QWidget* preferencesWindow(RoadDriver& d)
    {
        return d.onMain([]() -> QWidget* {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->isVisible())
                    for (QAbstractButton* b : w->findChildren<QAbstractButton*>())
                        if (b->isVisible() && b->text() == QLatin1String("Factory Settings"))
                            return w;
            return nullptr;
        });
    }
    QRect buttonOf(RoadDriver& d, QWidget* window, const QString& title)
    {
        return d.onMain([&] {
            for (QAbstractButton* b : window->findChildren<QAbstractButton*>())
                if (b->isVisible() && b->text().remove(QLatin1Char('&')) == title)
                    return QRect(b->mapToGlobal(QPoint()), b->size());
            return QRect();
        });
    }
    // The shown pop-up of the window that offers the item.
    QPointer<QWidget> popUpOffering(RoadDriver& d, QWidget* window, const QString& item)
    {
        return d.onMain([&]() -> QWidget* {
            for (QComboBox* c : window->findChildren<QComboBox*>())
                if (c->isVisible() && c->findText(item) >= 0)
                    return c;
            return nullptr;
        });
    }
};

TEST_F(RoadPreferences, TheFloorNamesChosenInThePreferencesShowOnTheToolbarAtOnce)
{
    drive([&](RoadDriver& d) {
        MyDocument* doc = openBlankDocument(d);
        ASSERT_NE(doc, nullptr);
        const QPointer<QWidget> floors = roadToolbarWidget(d, doc, QStringLiteral("Floors"));
        ASSERT_NE(floors, nullptr) << "no floor pop-up on the toolbar";
        ASSERT_TRUE(d.choosePopUpItem(floors, QStringLiteral("Duplicate Current Floor")));
        ASSERT_TRUE(d.waitUntil([&] { return d.popUpTitle(floors).startsWith(QLatin1String("Floor 1")); }))
            << "the new floor above shows as " << d.popUpTitle(floors).toStdString();

        d.keyChord(QStringLiteral("Ctrl+,"));
        QWidget* prefs = nullptr;
        ASSERT_TRUE(d.waitUntil([&] { return (prefs = preferencesWindow(d)) != nullptr; })) << "no preferences window came up";
        const QRect pane = buttonOf(d, prefs, QStringLiteral("Floors"));
        ASSERT_FALSE(pane.isEmpty()) << "no Floors pane in the preferences";
        d.clickAt(pane.center());
        const QString american = QStringLiteral("1st floor, 2nd floor, …");
        const QString european = QStringLiteral("Ground floor, 1st floor, …");
        QPointer<QWidget> naming;
        ASSERT_TRUE(d.waitUntil([&] { return (naming = popUpOffering(d, prefs, american)) != nullptr; }))
            << "the Floors pane shows no choice of floor names";

        // The window grows to the pane after its button is clicked: choose once the pop-up stands still.
        QRect last;
        for (int still = 0, i = 0; still < 2 && i < 50; ++i) {
            d.waitUntil([] { return false; }, 0.2);
            const QRect now = d.screenRect(QPointer<QWidget>(naming));
            still = !now.isEmpty() && now == last ? still + 1 : 0;
            last = now;
        }
        ASSERT_TRUE(d.choosePopUpItem(naming, american));
        EXPECT_TRUE(d.waitUntil([&] { return d.popUpTitle(floors).startsWith(QLatin1String("Floor 2")); }))
            << "with American names the floor pop-up shows " << d.popUpTitle(floors).toStdString();
        RoadDriver::saveShot(d.grabScreen(), QStringLiteral("RoadPreferences-american-names"));

        ASSERT_TRUE(d.choosePopUpItem(naming, european));
        EXPECT_TRUE(d.waitUntil([&] { return d.popUpTitle(floors).startsWith(QLatin1String("Floor 1")); }))
            << "back with European names the floor pop-up shows " << d.popUpTitle(floors).toStdString();
        d.keyChord(QStringLiteral("Ctrl+W"));
        EXPECT_TRUE(d.waitUntil([&] { return preferencesWindow(d) == nullptr; })) << "Ctrl+W left the preferences open";
    });
}
