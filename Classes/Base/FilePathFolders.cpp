/*
 * Keeps five callbacks in one process-wide record and forwards each folder request to the matching
 * one. Nothing is cached, so an answer follows whatever the supplier returns at that moment.
 * Setters and getters may run on different threads, since the record is touched only under its
 * mutex.
 */
#include "Classes/Base/FilePathFolders.h"

#include "Platform/Core/Log.h"

#include <mutex>

namespace {

// The mutex guards all other fields. The index into warned is the slot number that each getter
// passes to ask(), so every getter needs its own, from 0 to 4.
struct Suppliers {
    std::mutex mutex;
    FilePathFolders::LibraryFolder model, texture;
    FilePathFolders::DocumentFolder bundle, importModels, importTextures;
    bool warned[5] = {};
};

Suppliers& suppliers()
{
    static Suppliers s;
    return s;
}

// Takes the mutex itself, so it must not be called with the lock held. The log line is written
// after the lock is released.
void warnOnce(int slot, const char* what)
{
    Suppliers& s = suppliers();
    bool first;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        first = !s.warned[slot];
        s.warned[slot] = true;
    }
    if (first)
        fw::logf("%s - %@ : %s", "FilePathFolders", "no folder supplied yet", what);
}

// The member pointer selects the supplier and fixes its signature: no arguments for a library
// folder, the document for the others.
template <class Fn, class... A>
QString ask(int slot, const char* what, Fn Suppliers::*member, A... args)
{
    Fn fn;
    {
        std::lock_guard<std::mutex> lock(suppliers().mutex);
        // Copied under the lock and called after it: a supplier that asks for another folder or
        // replaces itself would otherwise deadlock on this mutex.
        fn = suppliers().*member;
    }
    // Calling an empty std::function would throw, so a missing supplier is answered with a null
    // string.
    if (!fn) {
        warnOnce(slot, what);
        return QString();
    }
    return fn(args...);
}

template <class Fn>
void supply(Fn Suppliers::*member, Fn fn)
{
    std::lock_guard<std::mutex> lock(suppliers().mutex);
    suppliers().*member = std::move(fn);
}

}  // namespace

void FilePathFolders::setModelPath(LibraryFolder fn) { supply(&Suppliers::model, std::move(fn)); }
void FilePathFolders::setTexturePath(LibraryFolder fn) { supply(&Suppliers::texture, std::move(fn)); }
void FilePathFolders::setCurrentBundlePath(DocumentFolder fn) { supply(&Suppliers::bundle, std::move(fn)); }
void FilePathFolders::setImportModelsPath(DocumentFolder fn) { supply(&Suppliers::importModels, std::move(fn)); }
void FilePathFolders::setImportTexturesPath(DocumentFolder fn) { supply(&Suppliers::importTextures, std::move(fn)); }

void FilePathFolders::reset()
{
    Suppliers& s = suppliers();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.model = s.texture = nullptr;
    s.bundle = s.importModels = s.importTextures = nullptr;
    // With the flags cleared, the next request without a supplier logs again.
    for (bool& w : s.warned)
        w = false;
}

QString FilePathFolders::modelPath() { return ask(0, "PathFactory::modelPath", &Suppliers::model); }
QString FilePathFolders::texturePath() { return ask(1, "PathFactory::texturePath", &Suppliers::texture); }
QString FilePathFolders::currentBundlePath(fw::Object* d)
{
    return ask(2, "Document::currentBundlePath", &Suppliers::bundle, d);
}
QString FilePathFolders::importModelsPath(fw::Object* d)
{
    return ask(3, "Document::importModelsPath", &Suppliers::importModels, d);
}
QString FilePathFolders::importTexturesPath(fw::Object* d)
{
    return ask(4, "Document::importTexturesPath", &Suppliers::importTextures, d);
}
