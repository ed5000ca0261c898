/*
 * Measures, wraps, truncates and draws strings, and joins differently styled runs on one baseline.
 * StringDrawing's measuring and drawing functions first cut their text with drawnPart, then take
 * fonts from a cache kept per thread. Widths and line heights come from the 72-dpi measuring
 * device, while painting uses a font made for the painter's device. Drawing ends in drawLines,
 * which sets up shadow, background and bounds and either paints or records; paintLines then places
 * the glyphs.
 */
#include "Platform/Graphics/StringDrawing.h"

#include "Platform/Core/Log.h"
#include "Platform/Graphics/BezierPath.h"
#include "Platform/Graphics/Font.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Graphics/Painting.h"
#include "Platform/Graphics/Shadow.h"

#include <QtCore/QHash>
#include <QtCore/QRegularExpression>
#include <QtGui/QFontMetricsF>
#include <QtGui/QGuiApplication>
#include <QtGui/QPainterPath>
#include <QtGui/QTextLayout>
#include <QtGui/QTransform>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <memory>
#include <unordered_map>

namespace fw {

FW_DEFINE_CLASS(ParagraphStyle, Object, NotArchivable)
FW_DEFINE_CLASS(AttributedString, Object, NotArchivable)

Ref<ParagraphStyle> ParagraphStyle::defaultParagraphStyle() { return make<ParagraphStyle>(); }

// Copies field by field, so a field added to the class must be added here too.
Ref<ParagraphStyle> ParagraphStyle::copy() const
{
    auto p = make<ParagraphStyle>();
    p->alignment = alignment;
    p->lineBreakMode = lineBreakMode;
    p->maximumLineHeight = maximumLineHeight;
    p->minimumLineHeight = minimumLineHeight;
    p->lineSpacing = lineSpacing;
    return p;
}

TextAttributes TextAttributes::withFont(const Ref<Font>& font, const std::optional<Color>& color)
{
    TextAttributes a;
    a.font = font;
    a.foregroundColor = color;
    return a;
}

// Cutting text that is already cut changes nothing, so functions here can pass their cut text to
// each other without harm.
QString StringDrawing::drawnPart(const QString& text)
{
    if (text.size() <= MaxDrawnLength)
        return text;
    // A pair of surrogates stays whole.
    const qsizetype cut = text.at(MaxDrawnLength - 1).isHighSurrogate() ? MaxDrawnLength - 1 : MaxDrawnLength;
    return text.left(cut);
}

namespace {

// The reference points into the attributes' font or the thread's fallback, so use it only while
// the attributes keep their font.
const Font& fontOf(const TextAttributes& a)
{
    if (a.font)
        return *a.font;
    thread_local Ref<Font> fallback = Font::systemFontOfSize(Font::systemFontSize());
    return *fallback;
}

// The Qt font of the attributes for a device (null: the measuring device).
QFont makeQFont(const TextAttributes& a, const QPaintDevice* device)
{
    QFont f = qfontForDevice(fontOf(a), device);
    // The expansion is a natural logarithm of the stretch: 0.1 gives exp(0.1) * 100, rounded to
    // 111 percent, and -0.1 gives 90. The clamp is the range QFont accepts.
    if (a.expansion != 0 && std::isfinite(a.expansion))
        f.setStretch(std::clamp(int(std::lround(std::exp(a.expansion) * 100)), 1, 4000));
    if (a.kern != 0 && std::isfinite(a.kern))
        f.setLetterSpacing(QFont::AbsoluteSpacing, a.kern);
    // Resolved for the device now, so that a painter taking it shares its data.
    return QFont(f, const_cast<QPaintDevice*>(device ? device : measuringDevice()));
}

// ascent and descent are the font's own, while height is the distance from line to line after the
// paragraph style, so it need not be their sum.
struct LineMetrics {
    double ascent, descent, height;
};

// A font as text is drawn and measured in it, with its metrics. Making a Qt font and its metrics
// looks the font up again each time, and a plan draws the same few fonts hundreds of times a frame.
struct FontEntry {
    QFont font;
    // Made on the measuring device whatever device the font is for. Layout therefore takes its
    // numbers from measuringEntry, and paintLines uses a drawing entry only for its font and
    // shaped lines.
    QFontMetricsF metrics;
    double ascent, descent, leading;
    QHash<QString, double> advances;  // measured texts: labels repeat every frame

    explicit FontEntry(const QFont& f)
        : font(f), metrics(f, const_cast<QPaintDevice*>(measuringDevice())), ascent(metrics.ascent()),
          descent(metrics.descent()), leading(metrics.leading())
    {
    }
    // Lines shaped for drawing (FontCache::laidOut).
    std::unordered_map<QString, std::unique_ptr<QTextLayout>> layouts;

    // At 4096 texts the whole table is emptied, which bounds it without tracking the age of each
    // text; the next calls measure again.
    double advance(const QString& text)
    {
        if (auto it = advances.constFind(text); it != advances.constEnd())
            return it.value();
        if (advances.size() >= 4096)
            advances.clear();
        const double w = metrics.horizontalAdvance(text);
        advances.insert(text, w);
        return w;
    }
};

// Bumped when fonts are added to or removed from the database: what was measured may differ then.
std::atomic<unsigned> fontGeneration{0};

// Connects once per process. Without an application object it returns with the flag still unset,
// so a later call tries again; the exchange lets a single thread make the connection.
void watchFontDatabase()
{
    static std::atomic<bool> watching{false};
    if (watching.load(std::memory_order_relaxed))
        return;
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!app || watching.exchange(true))
        return;
    // With app as the context object the increment runs in the application's thread. Other threads
    // see the new number at their next FontCache::entry, hence the atomic.
    QObject::connect(app, &QGuiApplication::fontDatabaseChanged, app, [] { ++fontGeneration; });
}

// The attributes' fonts, per thread (Qt fonts are reentrant, not shared between threads).
class FontCache {
public:
    struct Key {
        QFont font;  // the Font's own, as its description
        double expansion, kern;
        int dpi;  // 0: the measuring device
        bool operator==(const Key& o) const
        {
            return dpi == o.dpi && expansion == o.expansion && kern == o.kern && font == o.font;
        }
    };
    struct KeyHash {
        size_t operator()(const Key& k) const { return qHashMulti(0, k.font, k.expansion, k.kern, k.dpi); }
    };

    static FontCache& forThread()
    {
        thread_local FontCache cache;
        return cache;
    }

    // The font and metrics for measuring, or for drawing on device.
    std::shared_ptr<FontEntry> entry(const TextAttributes& a, const QPaintDevice* device = nullptr)
    {
        watchFontDatabase();
        // Comes before both lookups, since recent_ and entries_ alike may hold metrics from the
        // old font database. Entries a caller still holds live on through their shared pointers.
        if (const unsigned g = fontGeneration.load(); g != generation_) {
            clear();
            generation_ = g;
        }
        // Non-finite values become 0, as makeQFont ignores them too; a NaN in a key would never
        // equal itself and the entry would never be found again. The measuring device has dpi 0
        // here, so a 72-dpi output device gets an entry of its own.
        Key key{fontOf(a).qfont(), std::isfinite(a.expansion) ? a.expansion : 0, std::isfinite(a.kern) ? a.kern : 0,
                device ? device->logicalDpiY() : 0};
        // A text is measured and drawn in turn: the last two fonts asked for, by the identity of
        // their Qt font's data (kept alive by the key, so never taken for another font's).
        for (const auto& [k, e] : recent_)
            if (e && k.dpi == key.dpi && k.expansion == key.expansion && k.kern == key.kern && k.font.isCopyOf(key.font))
                return e;
        std::shared_ptr<FontEntry> e;
        if (auto it = entries_.find(key); it != entries_.end()) {
            e = it->second;
        } else {
            // Clearing also empties recent_; the new entry is added afterwards, so the cache never
            // holds more than 128.
            if (entries_.size() >= 128)  // zooming makes new sizes: the old ones go
                clear();
            e = std::make_shared<FontEntry>(makeQFont(a, device));
            entries_.emplace(key, e);
        }
        // The older of the two slots drops out. A measuring font and a drawing font asked for in
        // turn both stay here, and neither needs the hash lookup.
        recent_[1] = std::move(recent_[0]);
        recent_[0] = {std::move(key), e};
        return e;
    }

    void clear()
    {
        // The shaped lines go with their entries, which is why the count returns to 0 as well.
        entries_.clear();
        recent_[0] = recent_[1] = {};
        laidOut_ = 0;
    }

    // A line shaped once for drawing in the entry's font, as the painter shapes it for drawText
    // in its text direction: the labels of a plan are drawn again every frame. Null for what
    // drawText lays out otherwise (tabs).
    const QTextLayout* laidOut(FontEntry& e, const QString& text, Qt::LayoutDirection direction)
    {
        auto it = e.layouts.find(text);
        // A line shaped for the other direction is not reused; it is shaped again and replaces the
        // old one below, without raising the count.
        if (it != e.layouts.end() && it->second->textOption().textDirection() == direction)
            return it->second.get();
        if (text.isEmpty() || text.contains(QLatin1Char('\t')))
            return nullptr;
        // Only a text new to this entry can trigger the clearing. The entry is cleared by itself
        // as well, because it may have left entries_ while its caller still holds it.
        if (it == e.layouts.end() && laidOut_ >= 8192) {  // a few megabytes of shaped lines at most
            for (auto& [key, entry] : entries_)
                entry->layouts.clear();
            e.layouts.clear();
            laidOut_ = 0;
        }
        auto l = std::make_unique<QTextLayout>(text, e.font);
        QTextOption o(Qt::AlignLeft | Qt::AlignAbsolute);  // drawText starts at the point in either direction
        o.setTextDirection(direction);
        l->setTextOption(o);
        // Keeps the shaping results after endLayout, so that drawing the line again does not shape
        // the text again.
        l->setCacheEnabled(true);
        l->beginLayout();
        // No width is set: wrapping was settled before this point, and the single line takes the
        // whole text.
        l->createLine();
        l->endLayout();
        const QTextLayout* laid = l.get();
        auto [at, added] = e.layouts.insert_or_assign(text, std::move(l));
        laidOut_ += added ? 1 : 0;
        return laid;
    }

private:
    std::unordered_map<Key, std::shared_ptr<FontEntry>, KeyHash> entries_;
    std::pair<Key, std::shared_ptr<FontEntry>> recent_[2];
    size_t laidOut_ = 0;  // lines kept in the entries
    unsigned generation_ = 0;
};

std::shared_ptr<FontEntry> measuringEntry(const TextAttributes& a) { return FontCache::forThread().entry(a); }

// Returns a copy of the font, so it stays valid when the cache drops the entry.
QFont qfontOf(const TextAttributes& a, const QPaintDevice* device)
{
    return FontCache::forThread().entry(a, device)->font;
}

LineMetrics lineMetrics(const TextAttributes& a, const FontEntry& m)
{
    // The minimum is applied before the maximum, so the maximum wins when they conflict, and the
    // spacing is added last, beyond either limit. With ascent 9, descent 3, no leading, minimum 14
    // and spacing 2 the height is 16; a maximum of 10 makes it 12.
    double h = m.ascent + m.descent + std::max(0.0, m.leading);
    if (a.paragraphStyle) {
        if (a.paragraphStyle->minimumLineHeight > 0)
            h = std::max(h, a.paragraphStyle->minimumLineHeight);
        if (a.paragraphStyle->maximumLineHeight > 0)
            h = std::min(h, a.paragraphStyle->maximumLineHeight);
        h += std::max(0.0, a.paragraphStyle->lineSpacing);
    }
    return {m.ascent, m.descent, h};
}

LineMetrics lineMetrics(const TextAttributes& a) { return lineMetrics(a, *measuringEntry(a)); }

QStringList hardLines(const QString& text)
{
    // Most texts (every label of a plan) are one line: no copy to split.
    const auto breaks = [](QChar c) { return c == u'\n' || c == u'\r' || c == QChar(0x2028) || c == QChar(0x2029); };
    if (std::none_of(text.begin(), text.end(), breaks))
        return QStringList{text};
    QString t = text;
    // The pair goes first; otherwise its two characters would each become a break, and "a\r\nb"
    // would give three lines instead of two. A break at the end of the text leaves an empty last
    // line, which still counts towards the height.
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QChar(0x2028), QLatin1Char('\n'));
    t.replace(QChar(0x2029), QLatin1Char('\n'));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t.split(QLatin1Char('\n'));
}

double xOffset(const TextAttributes& a, double available, double lineWidth)
{
    const TextAlignment al = a.paragraphStyle ? a.paragraphStyle->alignment : TextAlignment::Natural;
    // Without a finite width there is no right edge or centre to align to.
    if (!std::isfinite(available))
        return 0;
    switch (al) {
    case TextAlignment::Right: return available - lineWidth;
    case TextAlignment::Center: return (available - lineWidth) / 2;
    default: return 0;
    }
}

// Paints lines whose box's top-left corner is at (x, top) in user space, one line height apart,
// in the painter's thread's fonts.
void paintLines(QPainter& p, const std::vector<QString>& lines, const std::vector<double>& xs, double x, double top,
                bool flipped, const QColor& color, const TextAttributes& a, const LineMetrics& lm)
{
    // This shift, the flip, the font and the pen remain set on return; only the per-line shift
    // below is undone.
    p.translate(x, top);
    // Flipping after the translation mirrors about the top edge, so y grows downwards from the top
    // in both orientations and one baseline formula serves both.
    if (!flipped)
        p.scale(1, -1);  // glyphs stand upright in y-up space
    // Looked up at paint time for the painter's own device and thread, since a recorded drawing
    // may run elsewhere than where it was measured.
    const std::shared_ptr<FontEntry> e = FontCache::forThread().entry(a, p.device());
    p.setFont(e->font);
    p.setPen(color);
    const QTransform base = p.transform();
    for (size_t i = 0; i < lines.size(); ++i) {
        // With height 14 and ascent 10 the baselines lie at 10, 24 and 38 below the top.
        const double baseline = double(i) * lm.height + lm.ascent;
        const QTextLayout* l = FontCache::forThread().laidOut(*e, lines[i], p.layoutDirection());
        // Reached for empty lines and lines with tabs, which laidOut does not shape.
        if (!l || l->lineCount() != 1) {
            p.drawText(QPointF(xs[i], baseline), lines[i]);
            continue;
        }
        // The line puts its baseline at its ascent: moved up by it, the glyphs land where
        // drawText puts them.
        const QTextLine line = l->lineAt(0);
        // Starts from base each time, so the shifts of earlier lines do not add up.
        QTransform t = base;
        t.translate(0, baseline - line.ascent());
        p.setTransform(t);
        line.draw(&p, QPointF(xs[i], 0));
        p.setTransform(base);
    }
}

// Draws lines whose box's top-left corner is at (x, top) in user space, one line height apart.
void drawLines(GraphicsContext& ctx, const std::vector<QString>& lines, const std::vector<double>& xs, double x,
               double top, const TextAttributes& a)
{
    const std::shared_ptr<FontEntry> m = measuringEntry(a);
    // Taken from the measuring entry and handed on to paintLines, so lines are spaced by the same
    // heights that the size functions report.
    const LineMetrics lm = lineMetrics(a, *m);
    const QColor color = (a.foregroundColor ? *a.foregroundColor : Color::blackColor()).qcolor();
    const bool flipped = ctx.isFlipped();
    // Keeps the shadow set below from outlasting this text. Both ways out, including the early
    // return for recording, must call restoreState.
    ctx.saveState();
    if (a.shadow)
        ctx.setShadow(a.shadow.get());
    const double h = lm.height * double(lines.size());
    double w = 0, left = 0;
    // Only a background, a shadow or a drawing kept for bands needs the lines' widths; measuring
    // shapes the text again.
    const bool needsBox = a.backgroundColor || ctx.paintNeedsBounds() || ctx.isRecording();
    if (needsBox)
        for (size_t i = 0; i < lines.size(); ++i) {
            w = std::max(w, xs[i] + m->advance(lines[i]));
            // Lines wider than their space have negative offsets when centred or right-aligned;
            // left makes the bounds reach out to them.
            left = std::min(left, xs[i]);
        }
    if (a.backgroundColor) {
        // In y-up space the box hangs down from top: with top 100 and h 28 it starts at y 72.
        const Rect box(x, flipped ? top : top - h, w, h);
        const fw::Color keep = ctx.fillColor();
        ctx.setFillColor(*a.backgroundColor);
        ctx.fillRect(box);
        ctx.setFillColor(keep);
    }
    // Glyphs may overhang their advances a little; the box is padded by half the font size.
    const double pad = fontOf(a).pointSize() / 2 + 2;
    // At 12 points the padding is 8 on each side, so a text 50 wide gets a box 66 wide. If
    // needsBox is false the widths were never measured and this box is too narrow, but that case
    // ends in paintInRun, which is not given it.
    const Rect box(x + left - pad, (flipped ? top : top - h) - pad, w - left + 2 * pad, h + 2 * pad);
    if (ctx.isRecording()) {
        // Painted later, perhaps on another thread: the drawing keeps copies of what it paints.
        const double more = fontOf(a).pointSize() / 2;
        const Rect reach(box.origin.x - more, box.origin.y - more, box.size.width + 2 * more, box.size.height + 2 * more);
        const bool bounded = ctx.paintNeedsBounds();
        // The lambda captures by value because the arguments are gone by the time it runs; its
        // copy of the attributes holds on to the font. The line metrics travel along, so the
        // recorded text keeps the spacing measured here.
        ctx.paintOwned([lines, xs, x, top, flipped, color, attributes = a, lm](
                           QPainter& p) { paintLines(p, lines, xs, x, top, flipped, color, attributes, lm); },
                       bounded ? &box : nullptr, !bounded, reach);
        ctx.restoreState();
        return;
    }
    const auto draw = [&](QPainter& p) { paintLines(p, lines, xs, x, top, flipped, color, a, lm); };
    if (ctx.paintNeedsBounds())
        ctx.paint(draw, box);
    else
        ctx.paintInRun(draw);  // sets its font and pen
    ctx.restoreState();
}

Qt::TextElideMode elideMode(LineBreakMode m)
{
    // Any other mode, the wrapping ones included, elides at the right end.
    switch (m) {
    case LineBreakMode::ByTruncatingHead: return Qt::ElideLeft;
    case LineBreakMode::ByTruncatingMiddle: return Qt::ElideMiddle;
    default: return Qt::ElideRight;
    }
}

}  // namespace

Size StringDrawing::sizeWithAttributes(const QString& fullText, const TextAttributes& attributes)
{
    const QString text = drawnPart(fullText);
    // Empty text has no size at all, whereas a lone line break counts as two empty lines: width 0
    // and two line heights.
    if (text.isEmpty())
        return {};
    const std::shared_ptr<FontEntry> m = measuringEntry(attributes);
    const QStringList lines = hardLines(text);
    double w = 0;
    for (const QString& l : lines)
        w = std::max(w, m->advance(l));
    return {w, lineMetrics(attributes, *m).height * double(lines.size())};
}

double StringDrawing::widthWithAttributes(const QString& text, const TextAttributes& attributes)
{
    return sizeWithAttributes(text, attributes).width;
}

void StringDrawing::drawAtPoint(const QString& fullText, const Point& point, const TextAttributes& attributes)
{
    const QString text = drawnPart(fullText);
    GraphicsContext* ctx = GraphicsContext::currentContextOrLog("StringDrawing::drawAtPoint");
    if (!ctx || text.isEmpty())
        return;
    const QStringList hl = hardLines(text);
    const std::vector<QString> lines(hl.begin(), hl.end());
    // The point is the box's upper left corner in a flipped context and its lower left corner
    // otherwise, while drawLines wants the top. Two lines of height 14 at y 100 therefore start
    // from 128 in y-up space.
    const double h = lineMetrics(attributes).height * double(lines.size());
    drawLines(*ctx, lines, std::vector<double>(lines.size(), 0.0), point.x, ctx->isFlipped() ? point.y : point.y + h,
              attributes);
}

std::vector<QString> StringDrawing::linesForWidth(const QString& fullText, double width, const TextAttributes& attributes,
                                                  LineBreakMode mode)
{
    const QString text = drawnPart(fullText);
    std::vector<QString> out;
    const std::shared_ptr<FontEntry> entry = measuringEntry(attributes);
    // Used directly instead of FontEntry::advance, which would store every trial piece of a line
    // in its table.
    const QFontMetricsF& m = entry->metrics;
    // Written as a negation so that NaN counts as unlimited, like zero and negative widths.
    const bool unlimited = !(width > 0) || !std::isfinite(width);
    for (const QString& hard : hardLines(text)) {
        // An empty hard line has width 0 and passes here, so blank lines are kept in the result.
        if (unlimited || m.horizontalAdvance(hard) <= width) {
            out.push_back(hard);
            continue;
        }
        // Truncating and clipping modes do not wrap: the line comes back too wide, and shortening
        // or clipping it is left to the caller.
        if (mode != LineBreakMode::ByWordWrapping && mode != LineBreakMode::ByCharWrapping) {
            out.push_back(hard);
            continue;
        }
        QString line;
        // What is left after the last break stays in line, so the following word can continue on
        // it.
        auto flushChars = [&](const QString& word) {
            // A word longer than the line breaks between characters.
            for (const QChar c : word) {
                // The test for an empty line puts at least one character on each line, so even a
                // width narrower than a glyph makes progress.
                if (!line.isEmpty() && m.horizontalAdvance(line + c) > width) {
                    out.push_back(line);
                    line.clear();
                }
                line += c;
            }
        };
        if (mode == LineBreakMode::ByCharWrapping) {
            flushChars(hard);
        } else {
            // Words keep their trailing spaces; a space that overflows stays at the line's end.
            QStringList words;
            QString cur;
            for (const QChar c : hard) {
                cur += c;
                if (c.isSpace()) {
                    words.append(cur);
                    cur.clear();
                }
            }
            if (!cur.isEmpty())
                words.append(cur);
            // Fit is judged without a word's trailing spaces, though the spaces are kept. With
            // letters 10 wide, spaces 5 and width 50, "abc de fg" splits so: "abc " is taken;
            // adding "de" would need 55, so "abc " goes out and "de " starts a line; adding "fg"
            // needs 45, which fits. The result is "abc " and "de fg".
            for (const QString& w : words) {
                const QString trimmed = QString(w).remove(QRegularExpression(QStringLiteral("\\s+$")));
                if (m.horizontalAdvance(line + trimmed) <= width) {
                    line += w;
                } else if (m.horizontalAdvance(trimmed) <= width) {
                    if (!line.isEmpty())
                        out.push_back(line);
                    line = w;
                } else {
                    if (!line.isEmpty()) {
                        out.push_back(line);
                        line.clear();
                    }
                    flushChars(w);
                }
            }
        }
        if (!line.isEmpty())
            out.push_back(line);
    }
    return out;
}

QString StringDrawing::truncatedString(const QString& fullText, double width, const TextAttributes& attributes,
                                       LineBreakMode mode)
{
    const QString text = drawnPart(fullText);
    const std::shared_ptr<FontEntry> entry = measuringEntry(attributes);
    const QFontMetricsF& m = entry->metrics;
    // Tested before the width check below, so empty text at width 0 returns as it is.
    if (m.horizontalAdvance(text) <= width)
        return text;
    // No room, or a NaN width, gives a null string rather than a lone ellipsis.
    if (!(width > 0))
        return QString();
    return m.elidedText(text, elideMode(mode), width);
}

void StringDrawing::drawInRect(const QString& fullText, const Rect& rect, const TextAttributes& attributes)
{
    const QString text = drawnPart(fullText);
    GraphicsContext* ctx = GraphicsContext::currentContextOrLog("StringDrawing::drawInRect");
    if (!ctx || text.isEmpty() || isEmptyRect(rect))
        return;
    const LineBreakMode mode = attributes.paragraphStyle ? attributes.paragraphStyle->lineBreakMode
                                                         : LineBreakMode::ByWordWrapping;
    std::vector<QString> lines;
    // Wrapping can add lines; the other modes keep one line per hard line and shorten each by
    // itself. Clipped lines stay whole here, and the clip set below cuts them.
    if (mode == LineBreakMode::ByWordWrapping || mode == LineBreakMode::ByCharWrapping) {
        lines = linesForWidth(text, rect.size.width, attributes, mode);
    } else {
        for (const QString& l : hardLines(text))
            lines.push_back(mode == LineBreakMode::ByClipping ? l : truncatedString(l, rect.size.width, attributes, mode));
    }
    const std::shared_ptr<FontEntry> m = measuringEntry(attributes);
    std::vector<double> xs;
    for (const QString& l : lines)
        xs.push_back(xOffset(attributes, rect.size.width, m->advance(l)));
    ctx->saveState();
    // Nothing limits the number of lines, so this clip is what keeps text from running past the
    // rectangle's bottom.
    ctx->clipToRect(rect);
    // The upper edge is minY in a flipped context and maxY otherwise.
    drawLines(*ctx, lines, xs, rect.origin.x, ctx->isFlipped() ? rect.minY() : rect.maxY(), attributes);
    ctx->restoreState();
}

Rect StringDrawing::boundingRectWithSize(const QString& fullText, const Size& size, int options,
                                         const TextAttributes& attributes)
{
    const QString text = drawnPart(fullText);
    if (text.isEmpty())
        return {};
    const LineMetrics lm = lineMetrics(attributes);
    const LineBreakMode mode = attributes.paragraphStyle ? attributes.paragraphStyle->lineBreakMode
                                                         : LineBreakMode::ByWordWrapping;
    const bool wraps = (options & StringDrawingUsesLineFragmentOrigin)
        && (mode == LineBreakMode::ByWordWrapping || mode == LineBreakMode::ByCharWrapping);
    std::vector<QString> lines;
    if (wraps) {
        lines = linesForWidth(text, size.width, attributes, mode);
    } else {
        const QStringList hl = hardLines(text);
        lines.assign(hl.begin(), hl.end());
        if (!(options & StringDrawingUsesLineFragmentOrigin))
            lines.resize(1);  // without line fragments the text is one line
    }
    const std::shared_ptr<FontEntry> m = measuringEntry(attributes);
    double w = 0;
    for (const QString& l : lines)
        w = std::max(w, m->advance(l));
    // Trailing spaces kept by the wrapping can reach past the width; they do not widen the result.
    if (size.width > 0 && wraps)
        w = std::min(w, size.width);
    double h = lm.height * double(lines.size());
    // The height is limited but never below one line: three lines of 14 in a height of 30 report
    // 30, and in a height of 5 report 14.
    if (size.height > 0 && (options & StringDrawingUsesLineFragmentOrigin))
        h = std::min(h, std::max(size.height, lm.height));
    if (options & StringDrawingUsesLineFragmentOrigin)
        return {0, 0, w, h};
    // Without line fragments the rectangle is relative to the baseline, so it begins one descent
    // below it.
    return {0, -lm.descent, w, h};
}

// Returns one more value than the text has UTF-16 units: entry i is the x position before unit i,
// and the last is the end of the text.
std::vector<double> StringDrawing::characterOffsets(const QString& fullText, const TextAttributes& attributes)
{
    const QString text = drawnPart(fullText);
    QTextLayout layout(text, qfontOf(attributes, nullptr), const_cast<QPaintDevice*>(measuringDevice()));
    layout.beginLayout();
    QTextLine line = layout.createLine();
    // A huge but finite width keeps the text from wrapping, so one line covers all positions.
    if (line.isValid())
        line.setLineWidth(std::numeric_limits<float>::max() / 4);
    layout.endLayout();
    std::vector<double> out;
    out.reserve(size_t(text.size()) + 1);
    // Runs at least once, even for empty text, so out.back() below has a value to repeat.
    for (qsizetype i = 0; i <= text.size(); ++i)
        out.push_back(line.isValid() ? line.cursorToX(int(i)) : 0.0);
    // What is not drawn stands where the drawn part ends.
    out.resize(size_t(fullText.size()) + 1, out.back());
    return out;
}

Ref<BezierPath> StringDrawing::bezierPathForString(const QString& fullText, const Font& font)
{
    const QString text = drawnPart(fullText);
    auto p = BezierPath::bezierPath();
    // Gives the path a current point at zero, which the append takes as the start of the baseline.
    p->moveToPoint(Point());
    p->appendBezierPathWithString(text, font);
    return p;
}

void BezierPath::appendBezierPathWithString(const QString& text, const Font& font)
{
    // Read before anything is added, since appending outlines moves the current point.
    const Point origin = hasCurrentPoint() ? currentPoint() : Point();
    if (text.isEmpty())
        return;
    QPainterPath q;
    const QFont f = font.qfont();
    q.addText(QPointF(0, 0), f, text);
    // Outlines come at the default device's resolution; bring them to points, y up.
    const double want = QFontMetricsF(qfontForDevice(font, nullptr), const_cast<QPaintDevice*>(measuringDevice())).ascent();
    const double got = QFontMetricsF(f).ascent();
    // If the font's ascent is 16 at the default resolution and 12 on the measuring device, the
    // outlines shrink by 0.75. The negative y scale below turns Qt's downward y upwards.
    const double k = got > 0 ? want / got : 1.0;
    q = QTransform(k, 0, 0, -k, origin.x, origin.y).map(q);
    appendQPainterPath(q);
}

// ---------------------------------------------------------------------------

Ref<AttributedString> AttributedString::attributedStringWithString(const QString& text, const TextAttributes& attributes)
{
    auto s = make<AttributedString>();
    s->appendString(text, attributes);
    return s;
}

void AttributedString::appendString(const QString& text, const TextAttributes& attributes)
{
    // Empty text adds no run, so its font has no influence on the shared baseline or the size.
    if (!text.isEmpty())
        runs_.push_back({text, attributes});
}

QString AttributedString::string() const
{
    QString s;
    for (const Run& r : runs_)
        s += r.text;
    return s;
}

Size AttributedString::size() const
{
    double w = 0, asc = 0, desc = 0, h = 0;
    for (const Run& r : runs_) {
        w += StringDrawing::widthWithAttributes(r.text, r.attributes);
        const LineMetrics lm = lineMetrics(r.attributes);
        asc = std::max(asc, lm.ascent);
        desc = std::max(desc, lm.descent);
        h = std::max(h, lm.height);
    }
    // Runs with different fonts may need more than the tallest line height: ascent 10 with descent
    // 2 beside ascent 8 with descent 5 needs 15, although the single heights may be 12 and 13.
    return {w, std::max(h, asc + desc)};
}

void AttributedString::drawAtPoint(const Point& point) const
{
    GraphicsContext* ctx = GraphicsContext::currentContextOrLog("AttributedString::drawAtPoint");
    if (!ctx)
        return;
    // The largest ascent and descent must be known before the first run is drawn, as a later run
    // may be the tallest.
    double asc = 0, desc = 0;
    for (const Run& r : runs_) {
        const LineMetrics lm = lineMetrics(r.attributes);
        asc = std::max(asc, lm.ascent);
        desc = std::max(desc, lm.descent);
    }
    // Runs share one baseline.
    double x = point.x;
    for (const Run& r : runs_) {
        const LineMetrics lm = lineMetrics(r.attributes);
        // Cancels each run's own ascent. At y 0 in y-up space, with a largest descent of 5, runs
        // with ascents 10 and 8 get tops 15 and 13, and both baselines lie at 5.
        const double top = ctx->isFlipped() ? point.y + (asc - lm.ascent) : point.y + desc + lm.ascent;
        drawLines(*ctx, {r.text}, {0.0}, x, top, r.attributes);
        x += StringDrawing::widthWithAttributes(r.text, r.attributes);
    }
}

void AttributedString::drawInRect(const Rect& rect) const
{
    GraphicsContext* ctx = GraphicsContext::currentContextOrLog("AttributedString::drawInRect");
    if (!ctx || runs_.empty())
        return;
    const Size s = size();
    // The first run's paragraph style decides the alignment of the whole string.
    const double dx = xOffset(runs_.front().attributes, rect.size.width, s.width);
    ctx->saveState();
    ctx->clipToRect(rect);
    // drawAtPoint takes the lower edge in y-up space, so the height is subtracted to bring the
    // text's top to the rectangle's top.
    drawAtPoint(Point(rect.origin.x + dx, ctx->isFlipped() ? rect.minY() : rect.maxY() - s.height));
    ctx->restoreState();
}

}  // namespace fw
