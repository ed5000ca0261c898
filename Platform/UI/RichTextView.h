#pragma once
// Read-only rich text from outside (release notes and the like): the HTML is cut down to plain
// formatting tags without attributes, and the view loads nothing, runs nothing and opens no links.

#include "Platform/UI/View.h"

#include <QtCore/QPointer>

class QTextBrowser;

namespace fw {

class RichTextView : public View {
    FW_OBJECT(RichTextView, View)
public:
    RichTextView() = default;
    void initWithFrame(const Rect& frame) override;
    void setFrame(const Rect& frame) override;

    // Shows html after sanitizedHTML.
    void setHTML(const QString& html);
    QString plainText() const;
    QString shownHTML() const { return shown_; }

    // Formatting tags only (p, br, b, i, u, em, strong, lists, headings, pre, code, ...), every
    // attribute dropped; scripts, styles, embedded objects and comments removed with their contents.
    static QString sanitizedHTML(const QString& html);

private:
    QPointer<QTextBrowser> browser_;
    QString shown_;
};

}  // namespace fw
