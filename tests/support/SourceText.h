#pragma once
// The program's own sources as the tests that walk them read them: a file's text, and the code
// with its comments blanked out (string literals kept as they stand, line numbers unchanged).

#include <QtCore/QFile>
#include <QtCore/QString>

inline QString readSourceFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

inline QString sourceWithoutComments(const QString& text)
{
    QString out = text;
    enum { Code, Line, Block, Str, Chr } state = Code;
    for (int i = 0; i < out.size(); ++i) {
        const QChar c = out[i];
        const QChar next = i + 1 < out.size() ? out[i + 1] : QChar();
        switch (state) {
        case Code:
            if (c == '/' && next == '/') state = Line;
            else if (c == '/' && next == '*') state = Block;
            else if (c == '"') state = Str;
            else if (c == '\'') state = Chr;
            if (state == Line || state == Block) out[i] = ' ';
            break;
        case Line:
            if (c == '\n') state = Code;
            else out[i] = ' ';
            break;
        case Block:
            if (c == '*' && next == '/') { out[i] = out[i + 1] = ' '; ++i; state = Code; }
            else if (c != '\n') out[i] = ' ';
            break;
        case Str:
        case Chr:
            if (c == '\\') ++i;
            else if ((state == Str && c == '"') || (state == Chr && c == '\'')) state = Code;
            break;
        }
    }
    return out;
}
