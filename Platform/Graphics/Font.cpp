/*
 * Wraps a QFont together with the size, bold and italic values it was built from, and answers
 * names, metrics and equality from them. The factories settle family and size first, then go
 * through makeFont into initWithFamily, which builds the QFont. Conversions to another size or
 * weight take the same path and hand back a new font, leaving the receiver as it was. Metrics are
 * not stored: they are worked out again on each call against the measuring device.
 */
#include "Platform/Graphics/Font.h"

#include "Platform/Graphics/Painting.h"
#include "Platform/Graphics/StringDrawing.h"

#include <QtGui/QFont>
#include <QtGui/QFontDatabase>
#include <QtGui/QFontInfo>
#include <QtGui/QFontMetricsF>
#include <cmath>

namespace fw {

FW_DEFINE_CLASS(Font, Object, NotArchivable)

namespace {

QString systemFamily()
{
    // The lambda runs once, on the first call, so a system font changed later is not picked up
    // while the program runs.
    static const QString family = [] {
        QString f = QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
        return f.isEmpty() ? QStringLiteral("DejaVu Sans") : f;
    }();
    return family;
}

Ref<Font> makeFont(const QString& family, double size, bool bold, bool italic)
{
    auto f = make<Font>();
    f->initWithFamily(family, size, bold, italic);
    return f;
}

// NaN, infinity, zero and negative sizes all give the fallback, so sizeOr(-3, 13) is 13.
double sizeOr(double size, double fallback) { return std::isfinite(size) && size > 0 ? size : fallback; }

}  // namespace

// An empty QFont is made at once so that qfont() and familyName() can dereference font_ even
// before initWithFamily.
Font::Font() : font_(std::make_unique<QFont>()) {}
// Defined here because the header only forward-declares QFont, and unique_ptr needs the complete
// type to delete it.
Font::~Font() = default;

void Font::initWithFamily(const QString& family, double size, bool bold, bool italic)
{
    size_ = sizeOr(size, systemFontSize());
    bold_ = bold;
    italic_ = italic;
    font_ = std::make_unique<QFont>(family);
    font_->setPointSizeF(size_);
    font_->setBold(bold);
    font_->setItalic(italic);
    font_->setStyleStrategy(QFont::PreferAntialias);
    font_->setHintingPreference(QFont::PreferNoHinting);  // widths scale with the size
    font_->setKerning(true);
}

Ref<Font> Font::systemFontOfSize(double size) { return makeFont(systemFamily(), sizeOr(size, systemFontSize()), false, false); }
Ref<Font> Font::boldSystemFontOfSize(double size) { return makeFont(systemFamily(), sizeOr(size, systemFontSize()), true, false); }
// The label default must be applied before makeFont: a size of 0 becomes 10 here, while
// initWithFamily would turn it into 13.
Ref<Font> Font::labelFontOfSize(double size) { return makeFont(systemFamily(), sizeOr(size, labelFontSize()), false, false); }
Ref<Font> Font::controlContentFontOfSize(double size) { return makeFont(systemFamily(), sizeOr(size, systemFontSize()), false, false); }

Ref<Font> Font::fontWithName(const QString& name, double size)
{
    QString family = name;
    bool bold = false, italic = false;
    const int dash = name.lastIndexOf(QLatin1Char('-'));
    if (dash > 0) {
        const QString style = name.mid(dash + 1).toLower();
        // The name is split only when the part after the last hyphen holds a style word.
        // "Foo-BoldOblique" gives family "Foo", bold and italic; "Foo-Bar" stays whole as a family
        // name.
        if (style.contains(QLatin1String("bold")) || style.contains(QLatin1String("italic"))
            || style.contains(QLatin1String("oblique"))) {
            family = name.left(dash);
            bold = style.contains(QLatin1String("bold"));
            italic = style.contains(QLatin1String("italic")) || style.contains(QLatin1String("oblique"));
        }
    }
    // The system family may be an alias the database does not list; its fonts' names still read back.
    if (!QFontDatabase::hasFamily(family) && family != systemFamily())
        return nullptr;
    return makeFont(family, sizeOr(size, systemFontSize()), bold, italic);
}

Ref<Font> Font::fontWithNameOrSystemFont(const QString& name, double size)
{
    if (Ref<Font> f = fontWithName(name, size))
        return f;
    // Only boldness survives the fallback: an unknown "Foo-BoldItalic" gives the upright bold
    // system font.
    return name.contains(QLatin1String("Bold"), Qt::CaseInsensitive) ? boldSystemFontOfSize(size) : systemFontOfSize(size);
}

QString Font::familyName() const { return font_->family(); }

QString Font::fontName() const
{
    QString style;
    if (bold_)
        style += QLatin1String("Bold");
    if (italic_)
        style += QLatin1String("Italic");
    // The suffix uses words that fontWithName recognises, so a name written here can be parsed
    // back into family and style.
    return style.isEmpty() ? familyName() : familyName() + QLatin1Char('-') + style;
}

Ref<Font> Font::fontWithSize(double size) const { return makeFont(familyName(), size, bold_, italic_); }
Ref<Font> Font::boldFont() const { return makeFont(familyName(), size_, true, italic_); }
Ref<Font> Font::unboldFont() const { return makeFont(familyName(), size_, false, italic_); }

namespace {
QFontMetricsF metrics(const Font& f) { return QFontMetricsF(qfontForDevice(f, nullptr), const_cast<QPaintDevice*>(measuringDevice())); }
}  // namespace

double Font::ascender() const { return metrics(*this).ascent(); }
// Qt reports the descent as a positive distance, hence the sign change.
double Font::descender() const { return -metrics(*this).descent(); }
double Font::leading() const { return metrics(*this).leading(); }
double Font::capHeight() const { return metrics(*this).capHeight(); }
double Font::xHeight() const { return metrics(*this).xHeight(); }
// Subtracting the negative descender adds its depth: 12 - (-3) + 1 = 16. A negative leading counts
// as 0.
double Font::defaultLineHeight() const { return ascender() - descender() + std::max(0.0, leading()); }

Rect Font::boundingRectForFont() const
{
    const QFontMetricsF m = metrics(*this);
    // The origin is on the baseline with y growing upward, so ascent 12 and descent 3 give y = -3
    // and height 15.
    return {0, -m.descent(), m.maxWidth(), m.ascent() + m.descent()};
}

double Font::widthOfString(const QString& s) const { return metrics(*this).horizontalAdvance(StringDrawing::drawnPart(s)); }

bool Font::isEqual(const Object* other) const
{
    // The cast yields null for a null pointer or an object that is not a Font, and both compare
    // unequal.
    const auto* f = dynamic_cast<const Font*>(other);
    return f && f->familyName() == familyName() && f->size_ == size_ && f->bold_ == bold_ && f->italic_ == italic_;
}

// fontName covers family, bold and italic, so fonts that isEqual accepts hash alike. A field added
// to one of the two needs checking against the other.
size_t Font::hash() const { return qHash(fontName()) ^ std::hash<double>()(size_); }

QString Font::description() const { return QStringLiteral("%1 %2").arg(fontName(), numberText(size_)); }

const QFont& Font::qfont() const { return *font_; }

}  // namespace fw
