#include "OrvaneKit/OVDownloader.h"

#include "Platform/Core/Log.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QUuid>
#include <cstdlib>

FW_DEFINE_CLASS(OVDownloader, fw::Object, fw::NotArchivable)

fw::Ref<OVDownloader> OVDownloader::downloaderWithURL(const QString& url)
{
    auto d = fw::make<OVDownloader>();
    d->initWithDownloadURL(url);
    return d;
}

OVDownloader::~OVDownloader()
{
    if (connection_)
        connection_->cancel();
}

QString OVDownloader::makePrivateFolder()
{
    QByteArray pattern = QFile::encodeName(QDir::tempPath() + QStringLiteral("/OrvaneUpdate-XXXXXX"));
    if (!::mkdtemp(pattern.data()))
        return {};
    return QFile::decodeName(pattern);
}

void OVDownloader::initWithDownloadURL(const QString& url)
{
    path_ = url;
    folder_ = makePrivateFolder();
    if (!folder_.isEmpty())
        tempFilePath_ = folder_ + QLatin1Char('/') + QUuid::createUuid().toString(QUuid::WithoutBraces);
}

QString OVDownloader::cleanFileName(const QString& suggested)
{
    QString name = suggested;
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    name = name.section(QLatin1Char('/'), -1).trimmed();
    name.remove(QChar(0));
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return QStringLiteral("update");
    return name;
}

void OVDownloader::startDownload()
{
    if (isDownloading())
        return;
    if (tempFilePath_.isEmpty()) {
        _fail(fw::URLError{QStringLiteral("File"), 1, QStringLiteral("no private temporary folder")});
        return;
    }
    fileHandle_ = std::make_unique<QFile>(tempFilePath_);
    if (!fileHandle_->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        _fail(fw::URLError{QStringLiteral("File"), 2, fileHandle_->errorString()});
        return;
    }
    bytesRead_ = 0;
    expectedLength_ = -1;
    connection_ = fw::make<fw::URLConnection>();
    connection_->onResponse = [this](const fw::URLResponse& r) {
        if (r.statusCode != 200) {
            _fail(fw::URLError{QStringLiteral("StatusCode"), r.statusCode,
                               QStringLiteral("The server answered with status %1.").arg(r.statusCode)});
            return false;
        }
        expectedLength_ = double(r.expectedContentLength);
        suggestedFileName_ = r.suggestedFilename;
        if (delegate_)
            delegate_->expectedFileSizeReceived(expectedLength_);
        return true;
    };
    connection_->onData = [this](const QByteArray& data) {
        if (!fileHandle_ || fileHandle_->write(data) != data.size()) {
            connection_->cancel();
            _fail(fw::URLError{QStringLiteral("File"), 3, QStringLiteral("the download could not be written")});
            return;
        }
        bytesRead_ += double(data.size());
        if (delegate_ && expectedLength_ > 0)
            delegate_->takeProgress(bytesRead_ / expectedLength_);
    };
    connection_->onFinished = [this] {
        fileHandle_->close();
        fileHandle_.reset();
        const QString destination = folder_ + QLatin1Char('/') + cleanFileName(suggestedFileName_);
        if (QFileInfo::exists(destination) && !QFile::remove(destination)) {
            fw::logf("Error: %@", QStringLiteral("cannot remove '%1'").arg(destination));
            _fail(fw::URLError{QStringLiteral("File"), 4, QStringLiteral("the old download could not be removed")});
            return;
        }
        // A download that could not be moved into place is not done.
        if (!QFile::rename(tempFilePath_, destination)) {
            fw::logf("Error: %@", QStringLiteral("cannot move the download to '%1'").arg(destination));
            _fail(fw::URLError{QStringLiteral("File"), 5, QStringLiteral("the download could not be moved")});
            return;
        }
        if (delegate_)
            delegate_->downloadDone(destination);
    };
    connection_->onFailed = [this](const fw::URLError& e) { _fail(e); };
    fw::URLRequest request;
    request.url = QUrl(path_);
    request.timeoutInterval = 60;
    request.redirects = fw::URLRedirectPolicy::SameOrigin;
    connection_->start(request);
}

void OVDownloader::_fail(const fw::URLError& error)
{
    if (fileHandle_) {
        fileHandle_->close();
        fileHandle_.reset();
    }
    // Nothing partial is left behind.
    if (!tempFilePath_.isEmpty())
        QFile::remove(tempFilePath_);
    if (delegate_)
        delegate_->downloadFailed(error);
}

void OVDownloader::cancelDownload()
{
    if (connection_)
        connection_->cancel();
    if (fileHandle_) {
        fileHandle_->close();
        fileHandle_.reset();
    }
    if (!tempFilePath_.isEmpty() && QFileInfo::exists(tempFilePath_) && !QFile::remove(tempFilePath_))
        fw::logf("Error: %@", QStringLiteral("cannot delete '%1'").arg(tempFilePath_));
}
