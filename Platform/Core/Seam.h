#pragma once
// The one way a lower layer reaches a higher one.
//
// The caller declares a typed interface and its default provider, which does nothing visible
// and logs once through logMissing(). The provider is installed at the composition root when
// the program (or a document) starts, never by a static initialiser; tests install one for a
// scope that restores what was there.
//
//   struct IMaterialTable {                        // declared on the calling side
//       virtual ~IMaterialTable() = default;
//       virtual QString nameForId(const QString& id) = 0;
//       static IMaterialTable& absent();           // the default: logs once, answers neutral values
//   };
//   fw::Seam<IMaterialTable>::get().nameForId(id);
//   fw::Seam<IMaterialTable>::install(&table);     // at the composition root

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <atomic>

namespace fw {

// Logs "<operation> - not connected" the first time the operation is reached in this process.
void logMissing(const char* operation);
// Logs the line the first time this key is seen in this process.
void logOnce(const QString& key, const QString& line);
// Logs "<function> - <what> == NULL" the first time the pair is reached in this process: a
// collaborator the operation needs is not there (yet).
void logAbsentOnce(const char* function, const char* what);
// Forgets what logOnce and logMissing have logged (tests that assert on those lines).
void resetLogOnce();

namespace seam_detail {
void noteSeam(const char* name, const std::atomic<void*>* slot);
}

// Names and states of every seam slot that has been declared with FW_SEAM_NAME.
struct SeamInfo {
    QString name;
    bool connected = false;
};
QList<SeamInfo> seams();

template <class I>
class Seam {
public:
    // The installed provider, or the interface's default.
    static I& get()
    {
        I* p = static_cast<I*>(slot().load(std::memory_order_acquire));
        return p ? *p : I::absent();
    }
    static bool connected() { return slot().load(std::memory_order_acquire) != nullptr; }
    // The provider is not owned; it outlives its installation. Null removes it.
    static void install(I* provider) { slot().store(provider, std::memory_order_release); }

    // Installs a provider while alive and puts back the previous one.
    class Scope {
    public:
        explicit Scope(I* provider) : previous_(slot().exchange(provider)) {}
        ~Scope() { slot().store(previous_); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        void* previous_;
    };

    static std::atomic<void*>& slot()
    {
        static std::atomic<void*> s{nullptr};
        return s;
    }
};

}  // namespace fw

// Lists a seam for fw::seams() (the test of the program's configuration reads the list).
// Use once, in the source that defines the interface's absent().
#define FW_SEAM_NAME(I)                                                                   \
    static const bool fw_seam_noted_##I = (fw::seam_detail::noteSeam(#I, &fw::Seam<I>::slot()), true)
