/*
 * Shows HTML in a read-only text browser after reducing it to a fixed list of tags without
 * attributes. setHTML passes the source through sanitizedHTML, keeps the result in shown_ and
 * gives it to the browser. The reduction is one pass from each less-than sign to the next: text in
 * between is copied, and a tag is rewritten from its bare name, dropped, or shown as text.
 */
#include "Platform/UI/RichTextView.h"

#include <QtCore/QSet>
#include <QtWidgets/QTextBrowser>

namespace fw {

FW_DEFINE_CLASS(RichTextView, View, fw::NotArchivable)

namespace {

// Loads no image, style sheet or page, local or remote.
class ClosedTextBrowser : public QTextBrowser {
public:
    using QTextBrowser::QTextBrowser;
    QVariant loadResource(int, const QUrl&) override { return QVariant(); }
};

const QSet<QString>& allowedTags()
{
    static const QSet<QString> tags{"p", "br", "b", "strong", "i", "em", "u", "ul", "ol", "li", "h1", "h2", "h3",
                                    "h4", "h5", "h6", "pre", "code", "blockquote", "hr", "div", "span", "small",
                                    "sub", "sup", "tt", "dl", "dt", "dd", "a", "font"};
    return tags;
}

// Dropped with everything inside them.
const QSet<QString>& droppedBlocks()
{
    static const QSet<QString> tags{"script", "style", "iframe", "object", "embed", "head", "title", "noscript",
                                    "template", "svg", "math", "applet", "frameset", "frame", "select", "textarea"};
    return tags;
}

// Takes the inside of a tag without its brackets: "/P" gives p with closing set, "h1 class=x"
// gives h1, and "!doctype" gives an empty name.
QString tagName(const QString& tag, bool* closing)
{
    int i = 0;
    *closing = false;
    if (i < tag.size() && tag[i] == u'/') {
        *closing = true;
        ++i;
    }
    int j = i;
    while (j < tag.size() && (tag[j].isLetterOrNumber()))
        ++j;
    return tag.mid(i, j - i).toLower();
}

// Ampersands pass unchanged, so entities written in the source still work.
QString escaped(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        if (c == u'<')
            out += QLatin1String("&lt;");
        else if (c == u'>')
            out += QLatin1String("&gt;");
        else
            out += c;
    }
    return out;
}

}  // namespace

QString RichTextView::sanitizedHTML(const QString& html)
{
    QString out;
    qsizetype i = 0;
    const qsizetype n = html.size();
    while (i < n) {
        const qsizetype lt = html.indexOf(u'<', i);
        if (lt < 0) {
            out += escaped(QStringView(html).mid(i));
            break;
        }
        out += escaped(QStringView(html).mid(i, lt - i));
        if (html.mid(lt, 4) == QLatin1String("<!--")) {
            const qsizetype end = html.indexOf(QLatin1String("-->"), lt + 4);
            // A comment that is not closed takes the rest of the source with it.
            i = end < 0 ? n : end + 3;
            continue;
        }
        const QChar next = lt + 1 < n ? html[lt + 1] : QChar();
        // Here the sign is plain text, as in 3 < 5, and only that one character is consumed.
        if (!next.isLetter() && next != u'/' && next != u'!' && next != u'?') {
            out += QLatin1String("&lt;");
            i = lt + 1;
            continue;
        }
        const qsizetype gt = html.indexOf(u'>', lt + 1);
        // With no closing bracket left, the rest is shown as text.
        if (gt < 0) {
            out += escaped(QStringView(html).mid(lt));
            break;
        }
        const QString inner = html.mid(lt + 1, gt - lt - 1).trimmed();
        bool closing = false;
        const QString name = tagName(inner, &closing);
        i = gt + 1;
        // Declarations such as a doctype vanish, while a tag with no readable name is shown as
        // text.
        if (name.isEmpty()) {
            if (!inner.startsWith(u'!') && !inner.startsWith(u'?'))
                out += escaped(QStringView(html).mid(lt, gt - lt + 1));
            continue;
        }
        if (droppedBlocks().contains(name)) {
            // An opening tag takes its contents along, up to its end tag or, if there is none, to
            // the end of the source. A lone end tag or a self-closed one drops just itself.
            if (!closing && !inner.endsWith(u'/')) {
                const qsizetype end = html.indexOf(QLatin1String("</") + name, i, Qt::CaseInsensitive);
                if (end < 0) {
                    i = n;
                } else {
                    const qsizetype endGt = html.indexOf(u'>', end);
                    i = endGt < 0 ? n : endGt + 1;
                }
            }
            continue;
        }
        // Only the tag itself goes; the text inside it is copied by later rounds.
        if (!allowedTags().contains(name))
            continue;
        // Built from the name alone, so attributes are lost: a link with an href comes out as a
        // bare a tag.
        out += closing ? QStringLiteral("</%1>").arg(name) : QStringLiteral("<%1>").arg(name);
    }
    return out;
}

void RichTextView::initWithFrame(const Rect& frame)
{
    View::initWithFrame(frame);
    auto* b = new ClosedTextBrowser(widget());
    b->setReadOnly(true);
    b->setOpenLinks(false);
    b->setOpenExternalLinks(false);
    b->setUndoRedoEnabled(false);
    b->setContextMenuPolicy(Qt::NoContextMenu);
    b->setAcceptDrops(false);
    // Comes after setReadOnly, which changes the same flags.
    b->setTextInteractionFlags(Qt::TextSelectableByMouse);
    b->setGeometry(0, 0, widget()->width(), widget()->height());
    b->show();
    browser_ = b;
}

void RichTextView::setFrame(const Rect& frame)
{
    View::setFrame(frame);
    // The browser is null before initWithFrame and is in no layout, so it is resized by hand.
    if (browser_)
        browser_->setGeometry(0, 0, widget()->width(), widget()->height());
}

void RichTextView::setHTML(const QString& html)
{
    shown_ = sanitizedHTML(html);
    if (browser_)
        browser_->setHtml(shown_);
}

QString RichTextView::plainText() const { return browser_ ? browser_->toPlainText() : QString(); }

}  // namespace fw
