#pragma once
// The exceptions of the scene, resource and import code: a numeric type and a message.
// Every construction writes two log lines, so a caught exception still leaves a trace.

#include <QtCore/QString>

class pilException {
public:
    enum Type {
        UnknownException = 0,
        InvalidOperation = 1,
        InvalidIndex = 2,
        InvalidArgument = 3,
        InvalidData = 4,
        DuplicateEntry = 5,
        MethodNotImplemented = 6,
        MalformedData = 8,
        MessageOnly = 11,
        GUIException = 12,
        InvalidTypeId = 22,
    };

    pilException(int type, const QString& message);
    explicit pilException(const QString& message);  // type 11
    pilException(const pilException&) = default;
    pilException& operator=(const pilException&) = default;
    virtual ~pilException();

    int GetType() const { return type; }
    const QString& GetMessage() const { return message; }
    virtual QString GetDescription() const;  // "<type text> / <message>"

    static QString TypeText(int type);

protected:
    int type = 0;
    QString message;
};

class pilStreamException : public pilException {
public:
    explicit pilStreamException(int code = 0);
    int GetCode() const { return code; }

private:
    int code = 0;
};
