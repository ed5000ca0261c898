// Operations sent by name (`Selector("…")`) and keys or notifications observed by name
// (`addObserver(`) stay where the design dispatches by name: target-action of controls and menu
// items, menu validation, undo, the window system's notifications, and key-value observing of a key
// some object really sets (an item's or the document's property, a user default the preferences'
// bound controls write). Between classes that exist the caller calls the method or a typed
// listener; a new call by name elsewhere fails here with its file and line.
#include "tests/support/SourceText.h"
#include "tests/support/TestPaths.h"

#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QRegularExpression>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <tuple>
#include <set>
#include <vector>

namespace {
enum class Why {
    Menu,          // a menu's item asked by its action, or its target asked whether it answers it
    Undo,          // the undo manager's notifications
    WindowSystem,  // a window's or a view's notification from the window system
    Observed,      // a key some object really sets: a property of an item or the document, a user default
    Typed,         // a typed observer list whose method is only named so
    NotYetTyped,   // in a folder another change owns; each is to become a direct call
};

struct CallByName {
    QString file;
    int line = 0;
    bool selector = false;  // else an observation
    QString name;           // the selector's text, or the observed key's expression as written
    bool byShape = false;   // a control's or menu item's action, or a menu item's validation
};

// The calls by name of one source text. A selector given to a control or a menu item as its action
// (`setAction(`, `itemWithTitle(`, an inspector button's `wrapWithSelector(`) or compared with a
// menu item's `action()` is by name by its shape; every other needs the table.
std::vector<CallByName> callsByNameIn(const QString& file, const QString& text)
{
    std::vector<CallByName> found;
    const QString code = sourceWithoutComments(text);
    auto lineAt = [&](qsizetype offset) { return int(code.left(offset).count(QLatin1Char('\n'))) + 1; };
    static const QRegularExpression selector(QStringLiteral(R"(Selector\("([^"]*)\")"));
    static const QRegularExpression actionShape(QStringLiteral(R"((setAction\(|itemWithTitle\()[^;{}]*$|wrapWith$)"));
    static const QRegularExpression validationShape(QStringLiteral(R"(action\(\)\s*==\s*(fw::)?$)"));
    for (auto it = selector.globalMatch(code); it.hasNext();) {
        const auto m = it.next();
        const qsizetype at = m.capturedStart();
        const qsizetype from =
            std::max({code.lastIndexOf(QLatin1Char(';'), at), code.lastIndexOf(QLatin1Char('{'), at),
                      code.lastIndexOf(QLatin1Char('}'), at)}) + 1;
        const QString before = code.mid(from, at - from);
        const bool byShape = actionShape.match(before).hasMatch() || validationShape.match(before).hasMatch();
        found.push_back({file, lineAt(at), true, m.captured(1), byShape});
    }
    static const QRegularExpression observer(QStringLiteral(R"(addObserver\()"));
    for (auto it = observer.globalMatch(code); it.hasNext();) {
        const auto m = it.next();
        // The arguments up to the closing parenthesis; the second names what is observed.
        QStringList args{QString()};
        int depth = 1;
        for (qsizetype i = m.capturedEnd(); i < code.size() && depth > 0; ++i) {
            const QChar c = code[i];
            if (c == '(' || c == '[' || c == '{')
                ++depth;
            else if (c == ')' || c == ']' || c == '}')
                --depth;
            if (depth == 1 && c == ',')
                args.push_back(QString());
            else if (depth > 0)
                args.back() += c;
        }
        found.push_back({file, lineAt(m.capturedStart()), false, (args.size() > 1 ? args[1] : args[0]).simplified(), false});
    }
    std::stable_sort(found.begin(), found.end(), [](const CallByName& a, const CallByName& b) { return a.line < b.line; });
    return found;
}

struct Allowed {
    const char* file;
    Why why;
    std::vector<const char*> names;
};

// Every call by name in `calls` that neither its shape nor the table allows, and every table name
// no call uses any more.
QStringList problemsOf(const std::vector<CallByName>& calls, const std::vector<Allowed>& table)
{
    std::map<QString, std::set<QString>> allowed, used;
    for (const Allowed& a : table)
        for (const char* n : a.names)
            allowed[QString::fromUtf8(a.file)].insert(QString::fromUtf8(n));
    QStringList problems;
    for (const CallByName& c : calls) {
        if (c.byShape)
            continue;
        if (allowed[c.file].count(c.name)) {
            used[c.file].insert(c.name);
            continue;
        }
        problems << QStringLiteral("%1:%2: %3 %4 is by name where the design calls by type")
                        .arg(c.file)
                        .arg(c.line)
                        .arg(c.selector ? QStringLiteral("Selector") : QStringLiteral("addObserver of"), c.name);
    }
    for (const auto& [file, names] : allowed)
        for (const QString& n : names)
            if (!used[file].count(n))
                problems << QStringLiteral("%1: the table allows %2, which the file no longer uses").arg(file, n);
    return problems;
}

QString callsByNameRoot() { return QDir(testSourceDir() + QStringLiteral("/..")).absolutePath(); }

// What remains by name, file by file (the actions and validations of controls and menus are
// recognised by their shape and not listed).
const std::vector<Allowed>& remainingCallsByName()
{
    static const std::vector<Allowed> table = {
        {"Classes/3D/View/BarGL.cpp", Why::Observed, {"keyPath"}},
        {"Classes/3D/View/FocusModeController.cpp", Why::Observed, {"kOriginPath", "kSizePath"}},
        {"Classes/3D/View/NavigationPanel.cpp", Why::Observed, {"name"}},
        {"Classes/Application/BarGLController.cpp", Why::Observed, {"kSunlightPath"}},
        {"Classes/Application/MainWindowController.cpp", Why::WindowSystem, {"fw::WindowDidMiniaturizeNotification"}},
        {"Classes/Application/MyDocument.cpp", Why::Undo, {"fw::UndoManagerDidCloseUndoGroupNotification", "fw::UndoManagerDidUndoChangeNotification", "fw::UndoManagerDidRedoChangeNotification"}},
        {"Classes/Application/PConfig.cpp", Why::Observed, {"prefixedKey"}},
        {"Classes/Application/PrintController.cpp", Why::Observed, {"key", "\"_selectedFloor\""}},
        {"Classes/Application/Separation.cpp", Why::WindowSystem, {"fw::WindowWillCloseNotification"}},
        {"Classes/Application/SplitViews.cpp", Why::Observed, {"GUIPrefs::keyPathForToggleState2D3D()"}},
        {"Classes/Application/StartupSheet.cpp", Why::WindowSystem, {"fw::WindowWillCloseNotification"}},
        {"Classes/Application/Switch.cpp", Why::Observed, {"GUIPrefs::keyPathForSwitchTabName()"}},
        {"Classes/Application/ToolbarController.cpp", Why::Observed, {"QLatin1String(key)", "GUIPrefs::keyPathForToolIndex()"}},
        {"Classes/Base/CursorRectUtils.cpp", Why::WindowSystem, {"fw::ViewFrameDidChangeNotification"}},
        {"Classes/Base/PreferenceListeners.cpp", Why::Observed, {"key"}},  // the preferences' one watcher
        {"Classes/FloorPlan/ContextMenuBuilders.cpp", Why::Menu, {"zoomIn:", "zoomOut:", "doShowBlueprints:", "doShowOptions:"}},
        {"Classes/FloorPlan/FloorView.cpp", Why::WindowSystem, {"fw::ViewBoundsDidChangeNotification"}},
        {"Classes/FloorPlan/FloorView.cpp", Why::Observed, {"kFVZoomIndexKeyPath", "\"_floors\"", "\"_selectedFloor\""}},
        {"Classes/FloorPlan/PerspectiveSettings.cpp", Why::Observed, {"keyForSetting(_prefix, suffix)"}},
        {"Classes/FloorPlan/PlacementHints.cpp", Why::Observed, {"kHintZoomKeyPath"}},
        {"Classes/FloorPlan/ToolManager.cpp", Why::Observed, {"_document->keyPathForToolIndex()"}},
        {"Classes/FloorPlan/ToolManager.cpp", Why::Menu, {"fw::MenuDidBeginTrackingNotification"}},
        {"Classes/GUIUtilities/FloorSwitchControl.cpp", Why::Observed, {"SelectedFloorKey"}},
        {"Classes/GUIUtilities/GradientOverlayView.cpp", Why::WindowSystem, {"fw::ViewFrameDidChangeNotification"}},
        {"Classes/GUIUtilities/Segments.cpp", Why::Observed, {"keyPath"}},
        {"Classes/GUIUtilities/VK/VKInspectorWindow.cpp", Why::WindowSystem, {"fw::WindowDidResizeNotification", "fw::WindowDidMoveNotification", "fw::WindowWillMoveNotification"}},
        {"Classes/Inspector/FieBase.cpp", Why::Observed, {"_keyPath"}},
        {"Classes/Inspector/FieCheckboxedSliders.cpp", Why::Observed, {"_checkBoxKeyPath"}},
        {"Classes/Inspector/FieDependencyField.cpp", Why::Observed, {"dependencyKeyPath()", "_dependentKeyPath"}},
        {"Classes/Inspector/FieFloorFields.cpp", Why::Observed, {"QStringLiteral(\"_floors\")"}},
        {"Classes/Inspector/FieLabels.cpp", Why::Observed, {"QStringLiteral(\"properties.\") + QLatin1String(k)"}},
        {"Classes/Inspector/FieMConfigEditor.cpp", Why::Observed, {"_keyPath", "kEditorKeyPath", "_keyPathForMode"}},
        {"Classes/Inspector/FiePopups.cpp", Why::Observed, {"_keyPath", "QStringLiteral(\"properties.hasColor\")"}},
        {"Classes/Inspector/FieStairFields.cpp", Why::Observed, {"kShapePath", "kFlipPath", "flagPath(flag)"}},
        {"Classes/Inspector/InspectorController.cpp", Why::WindowSystem, {"fw::WindowDidBecomeKeyNotification"}},
        {"Classes/Model/Gap+Dock.cpp", Why::Observed, {"QString::fromLatin1(k)", "\"properties.height\""}},
        {"Classes/Model/GraphicsView.cpp", Why::WindowSystem, {"fw::ApplicationDidResignActiveNotification", "fw::ViewFrameDidChangeNotification"}},
        {"Classes/Model/Selectable.cpp", Why::NotYetTyped, {"showSCEditorPanel"}},
        {"Classes/Panels/Floor/FloorPropertiesController.cpp", Why::Observed, {"kWallHeightPath", "kThicknessPath", "QString::fromLatin1(key)"}},
        {"Classes/Panels/HeightEditor/SCConnectInfos.cpp", Why::Typed, {"ICInfoObserver* observer"}},
        {"Classes/Panels/HeightEditor/SCConnectInfos.h", Why::Typed, {"ICInfoObserver* observer"}},
        {"Classes/Panels/HeightEditor/SCEditorController.cpp", Why::Observed, {"\"_selectedFloor\""}},
        {"Classes/Panels/HeightEditor/SCList.cpp", Why::Typed, {"this"}},
        {"Classes/Panels/MaterialEditor/MatEditorController.cpp", Why::Observed, {"QStringLiteral(\"properties.\") + key"}},
        {"Classes/Transactions/UndoFacade.cpp", Why::Undo, {"fw::UndoManagerDidUndoChangeNotification", "fw::UndoManagerDidRedoChangeNotification", "fw::UndoManagerWillCloseUndoGroupNotification"}},
        {"OrvaneKit/OVImageBrowser.cpp", Why::Observed, {"keyPath"}},
        {"OrvaneKit/OrvPreferenceWindowController.cpp", Why::WindowSystem, {"fw::WindowWillCloseNotification"}},
    };
    return table;
}
}  // namespace

TEST(CallsByName, EveryCallByNameOfTheSourcesIsOneTheDesignDispatchesByName)
{
    const QString root = callsByNameRoot();
    std::vector<CallByName> calls;
    for (const char* folder : {"Classes", "OrvaneKit"}) {
        QDirIterator it(root + QLatin1Char('/') + QLatin1String(folder), {"*.cpp", "*.h"}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            for (CallByName& c : callsByNameIn(QDir(root).relativeFilePath(path), readSourceFile(path)))
                calls.push_back(std::move(c));
        }
    }
    ASSERT_GT(calls.size(), 100u) << "the sources were not found under " << root.toStdString();
    const QStringList problems = problemsOf(calls, remainingCallsByName());
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
    // The counts the goal is measured by (target-action and menu validation included).
    size_t selectors = 0, observations = 0;
    for (const CallByName& c : calls)
        (c.selector ? selectors : observations) += 1;
    RecordProperty("selector_strings", int(selectors));
    RecordProperty("observations", int(observations));
}

TEST(CallsByName, TheScanTellsShapesTableAndStrangersApart)
{
    const QString text = QStringLiteral(
        "void A::build() {\n"
        "    _button->setAction(fw::Selector(\"doPress:\"));\n"               // 2: action by shape
        "    auto item = fw::MenuItem::itemWithTitle(title(),\n"
        "                                            fw::Selector(\"pick:\"));\n"  // 4: action by shape
        "    if (item->action() == fw::Selector(\"pick:\")) {}\n"                   // 5: validation by shape
        "    // other->performSelector(fw::Selector(\"inComment:\"));\n"            // a comment: not read
        "    other->respondsToSelector(\"ping:\");\n"                              // 7: by name, not listed
        "    doc->addObserver(this,\n"
        "                     GUIPrefs::keyPathFor(QStringLiteral(\"a,b\")), 0);\n"  // 8: listed
        "    defaults.addObserver(this, kUnlisted, 0);\n"                          // 10: not listed
        "    list.addObserver(this);\n"                                            // 11: listed, one argument
        "    const char* s = \"addObserver(x, y)\";\n"                             // 12: in a string: read, as grep does
        "    d->setObject(SelectorWrap::wrapWithSelector(\"crop:\", this));\n"       // 13: a button's action by shape
        "}\n");
    const std::vector<CallByName> calls = callsByNameIn("Made/Up.cpp", text);
    std::vector<std::tuple<int, bool, std::string, bool>> seen;
    for (const CallByName& c : calls)
        seen.emplace_back(c.line, c.selector, c.name.toStdString(), c.byShape);
    const std::vector<std::tuple<int, bool, std::string, bool>> expected = {
        {2, true, "doPress:", true},
        {4, true, "pick:", true},
        {5, true, "pick:", true},
        {7, true, "ping:", false},
        {8, false, "GUIPrefs::keyPathFor(QStringLiteral(\"a,b\"))", false},
        {10, false, "kUnlisted", false},
        {11, false, "this", false},
        {12, false, "y", false},
        {13, true, "crop:", true},
    };
    EXPECT_EQ(seen, expected);

    const std::vector<Allowed> table = {
        {"Made/Up.cpp", Why::Observed, {"GUIPrefs::keyPathFor(QStringLiteral(\"a,b\"))", "y", "gone"}},
        {"Made/Up.cpp", Why::Typed, {"this"}},
        {"Made/Other.cpp", Why::Menu, {"ping:"}},  // allowed in another file only
    };
    const QStringList problems = problemsOf(calls, table);
    EXPECT_EQ(problems, QStringList({
                            "Made/Up.cpp:7: Selector ping: is by name where the design calls by type",
                            "Made/Up.cpp:10: addObserver of kUnlisted is by name where the design calls by type",
                            "Made/Other.cpp: the table allows ping:, which the file no longer uses",
                            "Made/Up.cpp: the table allows gone, which the file no longer uses",
                        }));
}
