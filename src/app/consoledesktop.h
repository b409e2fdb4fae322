#pragma once
// The real desktop for commands that open no window: every message is
// printed as one line on stderr ("cvmenued: FILE: text", the file the
// command works on when it has one), questions get their cautious answer,
// input boxes are cancelled.

#include "platform/qtdesktop.h"

#include <QSet>

#include <cstdio>

namespace cv {

class ConsoleDesktop : public QtDesktop {
public:
    int messageBox(QWidget *, const QString &text, int style, const QString &) override
    {
        QString one = text;
        one.replace(QLatin1String("\r\n"), QLatin1String(" "));
        one.replace(QLatin1Char('\r'), QLatin1Char(' '));
        if (!m_subject.isEmpty())
            one = m_subject + QStringLiteral(": ") + one;
        std::fprintf(stderr, "cvmenued: %s\n", one.toLocal8Bit().constData());
        m_said.insert(text);
        const int buttons = style & 0x0F;
        return buttons == 4 ? AnsNo : (buttons == 3 ? AnsCancel : AnsOk);
    }
    QString inputBox(QWidget *, const QString &, const QString &, const QString &) override { return {}; }
    void beep() override {}
    void openDocument(const QString &) override {}
    void openAddress(const QString &) override {}
    // Without a screen, 15 twips to the pixel.
    int twipsPerPixel() const override { return core::kTwipsPerPixel; }
    // Whether this text was printed already.
    bool said(const QString &text) const { return m_said.contains(text); }
    // The file the messages are about from now on (empty: none).
    void setSubject(const QString &file) { m_subject = file; }

private:
    QSet<QString> m_said;
    QString m_subject;
};

} // namespace cv
