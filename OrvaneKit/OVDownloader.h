#pragma once
// Fetches an update into a private temporary folder (made for this download, mode 0700) with
// progress; the finished file gets the server's suggested name reduced to a plain base name.

#include "Platform/Core/URLConnection.h"

#include <QtCore/QFile>
#include <memory>

class OVDownloaderDelegate {
public:
    virtual ~OVDownloaderDelegate() = default;
    virtual void expectedFileSizeReceived(double bytes) {}
    virtual void takeProgress(double fraction) {}
    virtual void downloadDone(const QString& path) {}
    virtual void downloadFailed(const fw::URLError& error) {}
};

class OVDownloader : public fw::Object {
    FW_OBJECT(OVDownloader, fw::Object)
public:
    OVDownloader() = default;
    ~OVDownloader() override;
    static fw::Ref<OVDownloader> downloaderWithURL(const QString& url);

    void initWithDownloadURL(const QString& url);
    void setDelegate(OVDownloaderDelegate* d) { delegate_ = d; }  // the client owns the downloader
    void startDownload();
    void cancelDownload();  // stops and deletes the partial file
    bool isDownloading() const { return connection_ && connection_->isRunning(); }

    QString path() const { return path_; }
    QString tempFilePath() const { return tempFilePath_; }
    QString folder() const { return folder_; }
    double expectedLength() const { return expectedLength_; }
    double bytesRead() const { return bytesRead_; }
    QString suggestedFileName() const { return suggestedFileName_; }

    // The last path component, never "", "." or ".." (then "update"), no separators.
    static QString cleanFileName(const QString& suggested);
    // A new private folder under the system's temporary folder; empty when it cannot be made.
    static QString makePrivateFolder();

private:
    void _fail(const fw::URLError& error);
    QString path_, tempFilePath_, folder_;
    OVDownloaderDelegate* delegate_ = nullptr;
    fw::Ref<fw::URLConnection> connection_;
    std::unique_ptr<QFile> fileHandle_;
    double expectedLength_ = -1;
    double bytesRead_ = 0;
    QString suggestedFileName_;
};
