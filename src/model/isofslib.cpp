/*
 * Loads the CD image library at run time and hands out one shared table of its functions. Under a
 * lock, a call returns the table if an earlier one filled it; otherwise it opens the library,
 * looks up every function and checks the version, and publishes the table only when all three
 * succeed.
 */
#include "isofslib.h"

#include <QCoreApplication>
#include <QMutex>
#include <QStringList>

#include <dlfcn.h>

namespace cv {

const Isofs *loadIsofs(QString *error)
{
    static QMutex mutex;
    static Isofs lib;
    static bool loaded = false;
    const QMutexLocker lock(&mutex);
    if (loaded)
        return &lib;

    const QString name = QString::fromLatin1(kIsofsLibrary);
    // Never unloaded: the library keeps state of its own between images.
    void *handle = ::dlopen(kIsofsLibrary, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        // dlerror() forgets its message once it has returned it, so it is called a single time and
        // the pointer kept.
        const char *why = ::dlerror();
        *error = QCoreApplication::translate("cv::IsofsLib", "the CD image library %1 cannot be loaded (%2); install the package libisofs6")
                     .arg(name, why ? QString::fromLocal8Bit(why) : QCoreApplication::translate("cv::IsofsLib", "not found"));
        return nullptr;
    }
    // Filled apart from lib, so that a failed attempt leaves nothing half done for the next call.
    Isofs found;
    QStringList missing;
#define CV_ISOFS_LOOKUP(fn)                                                                                         \
    found.fn = reinterpret_cast<decltype(found.fn)>(::dlsym(handle, #fn));                                          \
    if (!found.fn)                                                                                                  \
        missing << QStringLiteral(#fn);
    CV_ISOFS_FUNCTIONS(CV_ISOFS_LOOKUP)
#undef CV_ISOFS_LOOKUP
    if (!missing.isEmpty()) {
        *error = QCoreApplication::translate("cv::IsofsLib", "the CD image library %1 lacks %2; install the package libisofs6")
                     .arg(name, missing.join(QStringLiteral(", ")));
        ::dlclose(handle);
        return nullptr;
    }
    // This must follow the check for missing names, since the call itself goes through one of the
    // pointers just looked up.
    if (!found.iso_lib_is_compatible(iso_lib_header_version_major, iso_lib_header_version_minor,
                                     iso_lib_header_version_micro)) {
        *error = QCoreApplication::translate("cv::IsofsLib", "the CD image library %1 is older than version %2.%3.%4, which this program needs")
                     .arg(name)
                     .arg(iso_lib_header_version_major)
                     .arg(iso_lib_header_version_minor)
                     .arg(iso_lib_header_version_micro);
        ::dlclose(handle);
        return nullptr;
    }
    lib = found;
    loaded = true;
    return &lib;
}

} // namespace cv
