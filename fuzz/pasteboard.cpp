// Pasteboard and drag-and-drop data from other programs: mime data of any content (file lists,
// text, images, the program's own types) reads into a pasteboard, answers every way of asking
// for it and is offered on again.

#include "Platform/Core/Array.h"
#include "FuzzApplication.h"
#include "Platform/Core/Log.h"
#include "Platform/UI/Pasteboard.h"

#include <QtCore/QMimeData>
#include <cstdint>
#include <cstdlib>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ensureFuzzApplication();
    fw::LogCapture quiet;
    // Parts separated by NUL bytes go to the formats below in turn.
    static const char* const formats[] = {"text/uri-list", "text/plain", "image/png", "application/x-domovia-Domovia Plan Objects",
                                          "application/x-domovia-", "text/html"};
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    const QList<QByteArray> parts = input.split('\0');
    auto mime = std::make_unique<QMimeData>();
    for (qsizetype i = 0; i < parts.size() && i < 6; ++i)
        mime->setData(QLatin1String(formats[i]), parts[i]);
    auto board = fw::Pasteboard::pasteboardWithUniqueName();
    board->readFromMimeData(mime.get());
    for (const QString& type : board->types()) {
        (void)board->dataForType(type);
        (void)board->stringForType(type);
        (void)board->propertyListForType(type);
    }
    (void)board->canReadImage();
    std::unique_ptr<QMimeData> again(board->makeMimeData());
    return 0;
}
