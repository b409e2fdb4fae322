#pragma once
#include "desktop.h"

#include <memory>

class QLockFile;

namespace cv {

// The real desktop: Qt's message and input boxes, the primary screen and a
// per-user lock file for the single running copy.
class QtDesktop : public Desktop {
public:
    QtDesktop();
    ~QtDesktop() override;

    int messageBox(QWidget *parent, const QString &text, int style, const QString &title) override;
    QString saveFileName(QWidget *parent, const QString &title, const QString &suggested,
                         const QString &filter) override;
    QString inputBox(QWidget *parent, const QString &prompt, const QString &title,
                     const QString &prefill) override;
    void beep() override;
    void openDocument(const QString &fullPath) override;
    bool tryOpenDocument(const QString &fullPath) override;
    void openAddress(const QString &address) override;
    void yield() override;
    QSize screenPixels() const override;
    int twipsPerPixel() const override;
    bool anotherInstanceRunning() override;

    // Where the single-instance lock lives (the user's runtime directory).
    static QString lockPath();

private:
    std::unique_ptr<QLockFile> m_lock;
};

} // namespace cv
