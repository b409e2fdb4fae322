#pragma once
#include "desktop.h"

#include <memory>

namespace cv {

class CopyLock;
class RaiseListener;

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
    bool askSigning(QWidget *parent, const QString &title, QString *certificate, QByteArray *password) override;
    void beep() override;
    void openDocument(const QString &fullPath) override;
    bool tryOpenDocument(const QString &fullPath) override;
    void openAddress(const QString &address) override;
    void yield() override;
    QSize screenPixels() const override;
    QSize screenDevicePixels() const override;
    QRect workArea() const override;
    int twipsPerPixel() const override;
    bool anotherInstanceRunning() override;
    bool broughtOtherToFront() const override { return m_broughtToFront; }
    void onBroughtToFront(std::function<void()> raise) override { m_raise = std::move(raise); }

    // Where the lock of the editor on programDir lives (the user's runtime
    // directory); without a directory, the lock directory's plain name.
    static QString lockPath(const QString &programDir = QString());

private:
    std::unique_ptr<CopyLock> m_lock;
    std::unique_ptr<RaiseListener> m_channel;
    std::function<void()> m_raise;
    bool m_broughtToFront = false;
};

} // namespace cv
