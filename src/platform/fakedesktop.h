#pragma once
#include "desktop.h"

#include <QList>
#include <QQueue>

namespace cv {

// A scripted desktop for tests and benchmarks: records every message and
// input prompt, answers from queues, pretends a screen of any size.
class FakeDesktop : public Desktop {
public:
    struct Message {
        QString text;
        int style = 0;
        QString title; // as passed: empty means the application title
        QWidget *parent = nullptr; // the window the box belongs to
    };
    struct Prompt {
        QString prompt, title, prefill;
    };

    int messageBox(QWidget *parent, const QString &text, int style, const QString &title) override;
    QString inputBox(QWidget *parent, const QString &prompt, const QString &title,
                     const QString &prefill) override;
    QString saveFileName(QWidget *parent, const QString &title, const QString &suggested,
                         const QString &filter) override;
    // Recorded in prompts as the prompt "sign", its prefill the certificate
    // offered; answered from signings.
    bool askSigning(QWidget *parent, const QString &title, QString *certificate, QByteArray *password) override;
    void beep() override { ++beeps; }
    void openDocument(const QString &fullPath) override { opened << fullPath; }
    bool tryOpenDocument(const QString &fullPath) override
    {
        opened << fullPath;
        return !noOpener;
    }
    bool noOpener = false; // true: no program opens documents
    void openAddress(const QString &address) override { opened << address; }
    void yield() override;
    QSize screenPixels() const override { return screen; }
    QSize screenDevicePixels() const override { return (QSizeF(screen) * deviceScale).toSize(); }
    QRect workArea() const override { return work.isEmpty() ? QRect(QPoint(0, 0), screen) : work; }
    int twipsPerPixel() const override { return twipp; }
    bool anotherInstanceRunning() override { return otherInstance; }

    // Message texts with "\r" line joins, in order.
    QStringList texts() const;
    void clear() { messages.clear(); prompts.clear(); beeps = 0; opened.clear(); }

    QList<Message> messages;
    QList<Prompt> prompts;
    QQueue<int> answers;       // next answers to message boxes; default: Ok/Yes... see below
    QQueue<QString> inputs;    // next answers to input boxes; default: empty (Cancel)
    QQueue<QString> saveNames; // next answers to save-file dialogs (recorded in prompts); default: Cancel
    struct Signing {
        bool ok = true; // false: Cancel
        QString certificate; // empty: not signed
        QByteArray password;
    };
    QQueue<Signing> signings;  // next answers to the signing question; default: not signed
    int defaultAnswer = AnsOk; // used when the queue is empty (Yes/No boxes get Yes for Ok)
    int beeps = 0;
    QStringList opened;
    QSize screen{1024, 768};
    QRect work; // the work area; empty: the whole screen
    double deviceScale = 1.0; // device pixels to a pixel of `screen`
    int twipp = core::kTwipsPerPixel;
    bool otherInstance = false;
    bool processEvents = false; // whether yield() runs the event loop
    WriteStage failAt = WriteStage::None;

protected:
    bool injectFault(WriteStage s) override { return failAt != WriteStage::None && s == failAt; }
};

} // namespace cv
