/*
 * Plays the user's part in dialogs: each dialog call records what it was asked, then takes the
 * next queued answer, or a default once its queue is empty.
 */
#include "fakedesktop.h"

#include <QCoreApplication>

namespace cv {

int FakeDesktop::messageBox(QWidget *parent, const QString &text, int style, const QString &title)
{
    messages.append({text, style, title, parent});
    int a = answers.isEmpty() ? defaultAnswer : answers.dequeue();
    // The low four bits pick the button set: MsgExitQuestion & 0x0F is 4, Yes and No.
    const int buttons = style & 0x0F;
    if (buttons == 0 && a != AnsOk)
        a = AnsOk;
    const bool save = (style & MsgSaveButton) && a == AnsSave;
    // AnsOk, the initial default, turns into Yes; another answer this box lacks, such as
    // AnsCancel, becomes No.
    if (buttons == 4 && a != AnsYes && a != AnsNo && !save)
        a = (a == AnsOk) ? AnsYes : AnsNo;
    if (buttons == 3 && a == AnsOk)
        a = AnsYes;
    return a;
}

QString FakeDesktop::inputBox(QWidget *, const QString &prompt, const QString &title,
                              const QString &prefill)
{
    prompts.append({prompt, title, prefill});
    return inputs.isEmpty() ? QString() : inputs.dequeue();
}

QString FakeDesktop::saveFileName(QWidget *, const QString &title, const QString &suggested, const QString &filter)
{
    // The filter is kept in the prompt field, the suggested name in prefill.
    prompts.append({filter, title, suggested});
    return saveNames.isEmpty() ? QString() : saveNames.dequeue();
}

bool FakeDesktop::askSigning(QWidget *, const QString &title, QString *certificate, QByteArray *password)
{
    // Recorded before *certificate is overwritten with the answer.
    prompts.append({QStringLiteral("sign"), title, *certificate});
    // With nothing queued the call still returns true, as for OK.
    const Signing a = signings.isEmpty() ? Signing{} : signings.dequeue();
    *certificate = a.certificate;
    *password = a.password;
    return a.ok;
}

void FakeDesktop::yield()
{
    if (processEvents)
        QCoreApplication::processEvents();
}

QStringList FakeDesktop::texts() const
{
    QStringList out;
    for (const Message &m : messages)
        out << m.text;
    return out;
}

} // namespace cv
