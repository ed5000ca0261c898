// Every operation and class the code still names in a string (sends by name, class lookups by
// name, respondsToSelector tests) is answered by a class that is built, or is listed as waiting
// for its class in ByNameWaiting.inc. A misspelt or vanished name fails here instead of being a
// silent no-op at run time. This folder defines no classes of its own, so only the program's
// classes can answer.
#include "Classes/Transactions/PlanItem.h"

#include "Platform/Core/Object.h"
#include "tests/support/TestPaths.h"

#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QFile>
#include <QtCore/QMap>
#include <QtCore/QRegularExpression>
#include <QtCore/QSet>
#include <gtest/gtest.h>

namespace {
struct Use {
    enum Kind { Operation, ClassName } kind;
    QString name;
    QString where;  // file:line of the first use
};

// The top-level arguments of the call whose "(" is at open, as source text.
QStringList argumentsAt(const QString& text, qsizetype open)
{
    QStringList args;
    QString current;
    int depth = 0;
    for (qsizetype i = open; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('"')) {  // a string literal, escapes included
            const qsizetype start = i++;
            while (i < text.size() && text[i] != QLatin1Char('"'))
                i += text[i] == QLatin1Char('\\') ? 2 : 1;
            current += text.mid(start, i - start + 1);
            continue;
        }
        if (c == QLatin1Char('(') || c == QLatin1Char('{') || c == QLatin1Char('[')) {
            if (depth++ == 0)
                continue;
        } else if (c == QLatin1Char(')') || c == QLatin1Char('}') || c == QLatin1Char(']')) {
            if (--depth == 0) {
                args << current.trimmed();
                return args;
            }
        } else if (c == QLatin1Char(',') && depth == 1) {
            args << current.trimmed();
            current.clear();
            continue;
        }
        current += c;
    }
    return args;
}

// The text of a string literal argument, plain or as QStringLiteral("…") / QLatin1String("…");
// empty for anything else.
QString literal(const QStringList& args, int index)
{
    static const QRegularExpression plain(
        QStringLiteral("^(?:(?:QStringLiteral|QLatin1String|QString)\\(\\s*)?\"([^\"\\\\]*)\"(?:\\s*\\))?$"));
    if (index >= args.size())
        return {};
    const auto m = plain.match(args[index]);
    return m.hasMatch() ? m.captured(1) : QString();
}

QList<Use> namesUsedInClasses()
{
    // Call -> which argument holds the operation and which the class name (-1: none).
    struct Call {
        const char* pattern;
        int operation;
        int className;
    };
    static const Call calls[] = {
        {"\\bPlanItem::send\\(", 1, -1},      {"\\bPlanItem::flag\\(", 1, -1},
        {"\\bPlanItem::answers\\(", 1, -1},   {"\\bPlanItem::sendToClass\\(", 2, 1},
        {"\\bPlanItem::makeObject\\(", 2, 1}, {"\\bPlanItem::isKindOfClassNamed\\(", -1, 1},
        {"\\bPlanItem::isMemberOfClassNamed\\(", -1, 1}, {"\\bClass::classNamed\\(", -1, 0},
        {"\\bperformSelector\\(", 0, -1},     {"\\brespondsToSelector\\(", 0, -1},
        {"\\bperformClassSelector\\(", 0, -1}, {"\\binstancesRespondToSelector\\(", 0, -1},
    };
    const QString root = QDir(testSourceDir() + QStringLiteral("/..")).absolutePath();
    QList<Use> uses;
    QSet<QString> seen;
    QDirIterator it(root + QStringLiteral("/Classes"), {"*.cpp", "*.h"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (path.endsWith(QLatin1String("/PlanItem.cpp")) || path.endsWith(QLatin1String("/PlanItem.h")))
            continue;  // the dispatcher itself
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(f.readAll());
        for (const Call& call : calls) {
            const QRegularExpression re(QString::fromLatin1(call.pattern));
            for (auto m = re.globalMatch(text); m.hasNext();) {
                const auto match = m.next();
                const QStringList args = argumentsAt(text, match.capturedEnd() - 1);
                const QString where = QStringLiteral("%1:%2").arg(QDir(root).relativeFilePath(path)).arg(
                    text.left(match.capturedStart()).count(QLatin1Char('\n')) + 1);
                auto note = [&](Use::Kind kind, const QString& name) {
                    if (name.isEmpty() || seen.contains(QString::number(kind) + name))
                        return;
                    seen.insert(QString::number(kind) + name);
                    uses.push_back({kind, name, where});
                };
                if (call.operation >= 0)
                    note(Use::Operation, literal(args, call.operation));
                if (call.className >= 0)
                    note(Use::ClassName, literal(args, call.className));
            }
        }
    }
    return uses;
}

bool someClassAnswers(const QString& operation)
{
    const fw::Selector sel(operation.toLatin1().constData());
    const bool key = !operation.contains(QLatin1Char(':'));
    for (const fw::Class* c : fw::Class::allClasses())
        if (c->instancesRespondToSelector(sel) || (key && c->getterFor(operation)))
            return true;
    return PlanItem::answeredByPlanObjects().contains(operation);
}

const QSet<QString>& waiting()
{
    static const QSet<QString> names = {
#include "ByNameWaiting.inc"
    };
    return names;
}

QString keyOf(const Use& u) { return (u.kind == Use::ClassName ? QStringLiteral("class ") : QStringLiteral("op ")) + u.name; }
}  // namespace

TEST(ByNameCalls, TheScanFindsTheNamesOfEveryKindOfCall)
{
    const QList<Use> uses = namesUsedInClasses();
    QSet<QString> keys;
    for (const Use& u : uses)
        keys.insert(keyOf(u));
    // One known name of each kind of call, so that a scanner that reads nothing cannot pass.
    for (const char* k : {"op showSCEditorPanel", "class MainGLView"})
        EXPECT_TRUE(keys.contains(QString::fromLatin1(k))) << k;
}

TEST(ByNameCalls, EveryNameIsAnsweredOrWaitsForItsClass)
{
    QStringList unanswered, stale;
    QSet<QString> used;
    for (const Use& u : namesUsedInClasses()) {
        const QString key = keyOf(u);
        used.insert(key);
        const bool answered = u.kind == Use::ClassName ? fw::Class::classNamed(u.name) != nullptr : someClassAnswers(u.name);
        if (!answered && !waiting().contains(key))
            unanswered << QStringLiteral("\"%1\",  // %2").arg(key, u.where);
        if (answered && waiting().contains(key))
            stale << key + QStringLiteral(" (now answered: remove it from ByNameWaiting.inc)");
    }
    for (const QString& w : waiting())
        if (!used.contains(w))
            stale << w + QStringLiteral(" (no longer used: remove it from ByNameWaiting.inc)");
    unanswered.sort();
    stale.sort();
    EXPECT_TRUE(unanswered.isEmpty()) << "answered by no class:\n" << unanswered.join('\n').toStdString();
    EXPECT_TRUE(stale.isEmpty()) << stale.join('\n').toStdString();
}
