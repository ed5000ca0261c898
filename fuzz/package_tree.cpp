// Package trees: the fuzzer puts files, folders, links, pipes and device links in place of a
// package's entries, all inside a temporary folder. Opening, using and closing the document leaves
// the package and what lies beside it as they were; saving it elsewhere writes plain entries only.
#include "FuzzApplication.h"

#include "Classes/Application/MyDocument.h"
#include "Classes/Application/Services.h"
#include "Classes/Base/PackageFiles.h"

#include "Platform/Core/Log.h"
#include "Platform/Core/UserDefaults.h"
#include "tests/support/TreeListing.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

namespace {
const char* const entries[] = {
    "Contents",
    "Contents/Objects",
    "Contents/Materials.xml",
    "Contents/CacheRef",
    "Contents/ModelIDMap",
    "Contents/PkgInfo",
    "Contents/LMDependencyListImported.plist",
    "Contents/ImportTextures",
    "Contents/ImportTextures/2024",
    "Contents/ImportTextures/2024/a.jpg",
    "Contents/ImportModels",
    "Contents/ImportModels/m",
    "Contents/ImportModels/m/model.xml",
    "Contents/BgLayers",
    "Contents/BgLayers/101",
    "Contents/BgLayers/101/1",
    "Contents/BgLayers/101/1/image",
    "Contents/BgLayers/101/1/confirmation",
    "Contents/caf\xe9",
};
constexpr size_t entryCount = sizeof entries / sizeof entries[0];

std::map<QByteArray, QByteArray> tree(const QString& root) { return treelisting::treeListing(root); }

bool hasOnlyPlainEntries(const std::map<QByteArray, QByteArray>& listing)
{
    for (const auto& [name, value] : listing)
        if (!value.startsWith("folder") && !value.startsWith("file "))
            return false;
    return true;
}

void writeBytes(const QByteArray& path, const QByteArray& bytes)
{
    if (FILE* f = std::fopen(path.constData(), "wb")) {
        std::fwrite(bytes.constData(), 1, size_t(bytes.size()), f);
        std::fclose(f);
    }
}

// One change of the fuzzer's: a kind in place of an entry, made only where the way to it holds
// real folders of the package (so nothing is ever made outside the case's folder).
void change(const QString& caseFolder, const QString& package, uint8_t kind, uint8_t which, const QByteArray& payload)
{
    const QByteArray entry = entries[which % entryCount];
    const QByteArray at = QFile::encodeName(package) + '/' + entry;
    const QString atName = QFile::decodeName(at);
    const QString parent = QFileInfo(atName).absolutePath();
    if (!PackageFiles::isPlainInside(package, parent, true))
        return;
    QDir().mkpath(parent);
    if (PackageFiles::kindAt(atName) != PackageFiles::Kind::Missing)
        PackageFiles::removeTree(atName);
    QByteArray up;
    for (int i = 0; i <= entry.count('/'); ++i)
        up += "../";
    const QByteArray outside = QFile::encodeName(caseFolder);
    switch (kind % 9) {
    case 0: break;  // removed
    case 1: writeBytes(at, payload); break;
    case 2: ::mkdir(at.constData(), 0700); break;
    case 3: ::symlink((up + "Pictures").constData(), at.constData()); break;
    case 4: ::symlink((up + "thesis.txt").constData(), at.constData()); break;
    case 5: ::symlink((QFile::encodeName(package) + '/' + entries[payload.size() % entryCount]).constData(), at.constData()); break;
    case 6: ::mkfifo(at.constData(), 0600); break;
    case 7: ::symlink("/dev/zero", at.constData()); break;
    case 8: ::symlink((outside + "/pipe").constData(), at.constData()); break;
    }
}

fw::Ref<MyDocument> openDocument(const QString& package)
{
    auto doc = fw::make<MyDocument>();
    doc->init();
    QString error;
    if (!doc->readFromURL(package, MyDocument::DocumentType, &error)) {
        doc->close();
        return nullptr;
    }
    doc->documentDidLoad();
    return doc;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    QTemporaryDir* home = fuzzHome();
    ensureFuzzApplication();
    static const QString good = [] {
        fw::UserDefaults::useIsolatedStore();
        connectServices();
        fw::LogCapture quiet;
        const QString path = QDir(fuzzHome()->path()).filePath("Good.domovia");
        auto doc = fw::make<MyDocument>();
        doc->init();
        doc->documentDidLoad();
        if (!doc->saveToURL(path, nullptr))
            __builtin_trap();
        doc->close();
        return path;
    }();
    fw::LogCapture quiet;
    const QString caseFolder = QDir(home->path()).filePath("case");
    PackageFiles::removeTree(caseFolder);
    QDir().mkpath(caseFolder + "/Pictures/2024");
    writeBytes(QFile::encodeName(caseFolder + "/Pictures/2024/beach.jpg"), "beach");
    writeBytes(QFile::encodeName(caseFolder + "/thesis.txt"), "thesis");
    ::mkfifo(QFile::encodeName(caseFolder + "/pipe").constData(), 0600);
    const QString package = caseFolder + "/Plan.domovia";
    if (!PackageFiles::copyTree(good, package, nullptr))
        __builtin_trap();
    // Changes of three bytes each (kind, entry, payload length), the payload after.
    for (size_t i = 0; i + 3 <= size;) {
        const uint8_t kind = bytes[i], which = bytes[i + 1];
        const size_t length = std::min<size_t>(bytes[i + 2] % 64, size - i - 3);
        const QByteArray payload(reinterpret_cast<const char*>(bytes + i + 3), qsizetype(length));
        change(caseFolder, package, kind, which, payload);
        i += 3 + length;
    }
    const auto before = tree(caseFolder);
    if (fw::Ref<MyDocument> doc = openDocument(package)) {
        doc->nextNodeUnique();
        doc->updateChangeCount(0);
        doc->close();
    }
    if (tree(caseFolder) != before)
        __builtin_trap();  // opening and closing unsaved changed the package or what is beside it
    if (fw::Ref<MyDocument> doc = openDocument(package)) {
        const QString saved = caseFolder + "/Saved.domovia";
        const bool ok = doc->saveToURL(saved, nullptr);
        doc->close();
        if (ok && !hasOnlyPlainEntries(tree(saved)))
            __builtin_trap();  // a save wrote a link, pipe or device
        PackageFiles::removeTree(saved);
    }
    if (tree(caseFolder) != before)
        __builtin_trap();  // saving elsewhere changed the package or what is beside it
    return 0;
}
