/*
 * Keeps typed values in memory and mirrors those of the general pasteboard to Qt's clipboard.
 * Writers declare types first and then set values; on the general pasteboard, makeMimeData
 * converts the contents after such a change. Reads first import the clipboard if
 * g_clipboardChangedOutside is set, then ask the owner for a missing value, then look in values_.
 * The writing_ flag marks this class's own writes, so that the change signal they raise is not
 * taken for a foreign one.
 */
#include "Platform/UI/Pasteboard.h"

#include "Platform/Core/Array.h"
#include "Platform/Core/Log.h"

#include <QtCore/QMimeData>
#include <QtCore/QUrl>
#include <QtCore/QUuid>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <map>

namespace fw {

const QString StringPboardType = QStringLiteral("public.utf8-plain-text");
const QString FilenamesPboardType = QStringLiteral("FilenamesPboardType");
const QString URLPboardType = QStringLiteral("public.url");
const QString PNGPboardType = QStringLiteral("public.png");
const QString TIFFPboardType = QStringLiteral("public.tiff");
const QString ColorPboardType = QStringLiteral("ColorPboardType");
const QString GeneralPboard = QStringLiteral("GeneralPboard");
const QString DragPboard = QStringLiteral("DragPboard");

FW_DEFINE_CLASS(Pasteboard, Object, fw::NotArchivable)

static std::map<QString, Ref<Pasteboard>>& named()
{
    static std::map<QString, Ref<Pasteboard>> boards;
    return boards;
}

// Set when another program (or Qt code outside the pasteboard) changed the clipboard.
static bool g_clipboardChangedOutside = false;

static void watchClipboard()
{
    // Sync and refresh both call this, so the flag keeps the signal from being connected twice.
    static bool watching = false;
    if (watching)
        return;
    watching = true;
    QObject::connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, qApp, [] {
        if (!Pasteboard::generalPasteboard()->writing_)
            g_clipboardChangedOutside = true;
    });
}

// The map holds a reference, so the raw pointer stays valid after the local one is gone, and the
// same name gives the same object on later calls.
Pasteboard* Pasteboard::pasteboardWithName(const QString& name)
{
    auto& boards = named();
    auto it = boards.find(name);
    if (it != boards.end())
        return it->second.get();
    auto pb = make<Pasteboard>();
    pb->name_ = name;
    boards.emplace(name, pb);
    return pb.get();
}

Pasteboard* Pasteboard::generalPasteboard()
{
    return pasteboardWithName(GeneralPboard);
}

// Not entered in the named map: the caller's reference keeps it alive, and pasteboardWithName
// would not find it.
Ref<Pasteboard> Pasteboard::pasteboardWithUniqueName()
{
    auto pb = make<Pasteboard>();
    pb->name_ = QUuid::createUuid().toString(QUuid::WithoutBraces);
    return pb;
}

QString Pasteboard::mimeTypeForType(const QString& type)
{
    if (type == StringPboardType)
        return QStringLiteral("text/plain");
    if (type == FilenamesPboardType || type == URLPboardType)
        return QStringLiteral("text/uri-list");
    if (type == PNGPboardType)
        return QStringLiteral("image/png");
    if (type == TIFFPboardType)
        return QStringLiteral("image/tiff");
    if (type.contains(QLatin1Char('/')))
        return type;
    // Other names get a private prefix, which readFromMimeData cuts off again, so ColorPboardType
    // comes back under its own name.
    return QStringLiteral("application/x-domovia-") + type;
}

// Raises the change count once; addTypes leaves it alone. With no types and no owner this is also
// how clearContents works.
qint64 Pasteboard::declareTypes(const QStringList& types, Object* owner)
{
    types_.clear();
    values_.clear();
    ++changeCount_;
    return addTypes(types, owner);
}

qint64 Pasteboard::addTypes(const QStringList& types, Object* owner)
{
    for (const QString& t : types)
        if (!types_.contains(t))
            types_.append(t);
    // The new owner answers for types declared earlier too, and null removes the previous one.
    owner_ = owner;
    _syncToClipboard();
    return changeCount_;
}

qint64 Pasteboard::clearContents()
{
    return declareTypes({}, nullptr);
}

qint64 Pasteboard::changeCount() const
{
    _refreshFromClipboard();
    return changeCount_;
}

QStringList Pasteboard::types() const
{
    _refreshFromClipboard();
    return types_;
}

// The caller's order decides: asking for PNG, then string, when only string is present gives
// string. No match gives a null string.
QString Pasteboard::availableTypeFromArray(const QStringList& wanted) const
{
    const QStringList have = types();
    for (const QString& t : wanted)
        if (have.contains(t))
            return t;
    return QString();
}

bool Pasteboard::setData(const QByteArray& data, const QString& type)
{
    return setPropertyList(Value(data), type);
}

bool Pasteboard::setString(const QString& s, const QString& type)
{
    return setPropertyList(Value(s), type);
}

// setData and setString end here too. An undeclared type is refused with a log line and false.
bool Pasteboard::setPropertyList(const Value& v, const QString& type)
{
    if (!types_.contains(type)) {
        logf("%s - %@ : %@", "-[Pasteboard setPropertyList:forType:]", QStringLiteral("type not declared"), type);
        return false;
    }
    values_.insert(type, v);
    _syncToClipboard();
    return true;
}

// Asks the owner only for a declared type that has no value yet. The owner answers by setting the
// value on this pasteboard, so callers look in values_ afterwards.
void Pasteboard::_provide(const QString& type) const
{
    if (values_.contains(type) || !types_.contains(type))
        return;
    if (auto* o = dynamic_cast<PasteboardOwner*>(owner_))
        o->pasteboardProvideDataForType(const_cast<Pasteboard*>(this), type);
}

QByteArray Pasteboard::dataForType(const QString& type) const
{
    const Value v = propertyListForType(type);
    if (v.is(Value::Type::Data))
        return v.toData();
    if (v.isString())
        return v.toString().toUtf8();
    return QByteArray();
}

QString Pasteboard::stringForType(const QString& type) const
{
    const Value v = propertyListForType(type);
    if (v.isString())
        return v.toString();
    if (v.is(Value::Type::Data))
        return QString::fromUtf8(v.toData());
    return QString();
}

Value Pasteboard::propertyListForType(const QString& type) const
{
    // The refresh comes first, as it may replace the types and drop the owner that _provide relies
    // on.
    _refreshFromClipboard();
    _provide(type);
    return values_.value(type);
}

// The caller owns the result; _syncToClipboard hands it on to the clipboard, which then deletes
// it.
QMimeData* Pasteboard::makeMimeData() const
{
    auto* mime = new QMimeData();
    for (const QString& t : types_) {
        _provide(t);
        const Value v = values_.value(t);
        if (t == FilenamesPboardType || t == URLPboardType) {
            QList<QUrl> urls;
            if (Array* a = v.toArray()) {
                for (const Value& e : *a)
                    urls.append(t == FilenamesPboardType ? QUrl::fromLocalFile(e.toString()) : QUrl(e.toString()));
            } else if (v.isString()) {
                urls.append(t == FilenamesPboardType ? QUrl::fromLocalFile(v.toString()) : QUrl(v.toString()));
            }
            mime->setUrls(urls);
        } else if (t == StringPboardType) {
            mime->setText(v.toString());
        } else if (v.is(Value::Type::Data)) {
            mime->setData(mimeTypeForType(t), v.toData());
        } else if (v.isString()) {
            mime->setData(mimeTypeForType(t), v.toString().toUtf8());
        } else {
            // In-process values travel by the pasteboard itself; the type is still announced.
            mime->setData(mimeTypeForType(t), QByteArray());
        }
    }
    return mime;
}

// Replaces the whole contents, so null data leaves an empty pasteboard. The owner goes too,
// because the values now come from outside.
void Pasteboard::readFromMimeData(const QMimeData* mime)
{
    types_.clear();
    values_.clear();
    owner_ = nullptr;
    ++changeCount_;
    if (!mime)
        return;
    if (mime->hasUrls()) {
        auto files = make<Array>();
        for (const QUrl& u : mime->urls())
            if (u.isLocalFile())
                files->addObject(u.toLocalFile());
        if (files->count() > 0) {
            types_.append(FilenamesPboardType);
            values_.insert(FilenamesPboardType, Value(files));
        }
    }
    if (mime->hasText()) {
        types_.append(StringPboardType);
        values_.insert(StringPboardType, mime->text());
    }
    if (mime->hasFormat(QStringLiteral("image/png"))) {
        types_.append(PNGPboardType);
        values_.insert(PNGPboardType, mime->data(QStringLiteral("image/png")));
    }
    const QString prefix = QStringLiteral("application/x-domovia-");
    for (const QString& f : mime->formats())
        if (f.startsWith(prefix)) {
            const QString t = f.mid(prefix.size());
            types_.append(t);
            values_.insert(t, mime->data(f));
        }
}

void Pasteboard::_syncToClipboard()
{
    if (name_ != GeneralPboard || !qApp)
        return;
    watchClipboard();
    // Set before makeMimeData runs, so that reads made by an owner while it provides data do not
    // import the clipboard.
    writing_ = true;
    QGuiApplication::clipboard()->setMimeData(makeMimeData());
    writing_ = false;
    // Needed besides writing_: an owner that sets data inside makeMimeData causes a nested sync,
    // which has put writing_ back to false before the outer setMimeData raises its signal.
    g_clipboardChangedOutside = false;
}

void Pasteboard::_refreshFromClipboard() const
{
    if (name_ != GeneralPboard || !qApp || writing_)
        return;
    QClipboard* cb = QGuiApplication::clipboard();
    watchClipboard();
    // What this process put there is read from here (objects included).
    if (!g_clipboardChangedOutside)
        return;
    // Cleared before the import, so one outside change is read once and raises the count once.
    g_clipboardChangedOutside = false;
    const QMimeData* mime = cb->mimeData();
    if (!mime || mime->formats().isEmpty())
        return;
    const_cast<Pasteboard*>(this)->readFromMimeData(mime);
}

}  // namespace fw
