#include "qtdesktop.h"
#include "copylock.h"
#include "raisechannel.h"

#include <QCoreApplication>
#include <QApplication>
#include <QPushButton>
#include <QLineEdit>
#include <QHBoxLayout>
#include <QFormLayout>
#include <QDialogButtonBox>
#include <QDialog>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFile>
#include <QInputDialog>
#include <QLabel>
#include <QCryptographicHash>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QUrl>

#include <cmath>

namespace cv {

QtDesktop::QtDesktop() = default;
QtDesktop::~QtDesktop() = default;

int QtDesktop::messageBox(QWidget *parent, const QString &text, int style, const QString &title)
{
    QMessageBox box(parent);
    box.setWindowTitle(title.isEmpty() ? kAppTitle : title);
    QString t = text;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    box.setTextFormat(Qt::PlainText); // file names in a message are never markup
    box.setText(t);
    // The text is not selectable: a selection copied from the box and pasted
    // into a text box brought the toolkit's paste down.
    box.setTextInteractionFlags(Qt::NoTextInteraction);
    const int buttons = style & 0x0F;
    const int icon = style & 0x70;
    switch (icon) {
    case MsgCritical: box.setIcon(QMessageBox::Critical); break;
    case 32: box.setIcon(QMessageBox::Question); break;
    case MsgExclamation: box.setIcon(QMessageBox::Warning); break;
    case MsgInformation: box.setIcon(QMessageBox::Information); break;
    default: box.setIcon(QMessageBox::NoIcon); break;
    }
    if (buttons == 4) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        if (style & MsgSaveButton)
            box.addButton(QMessageBox::Save)->setText(QCoreApplication::translate("cv::QtDesktop", "&Save"));
        box.setDefaultButton((style & MsgDefaultButton2) ? QMessageBox::No : QMessageBox::Yes);
        // Escape, and the box's own close button, answer No, unless No is
        // the answer that throws something away.
        box.setEscapeButton((style & MsgEscapeAnswersYes) ? QMessageBox::Yes : QMessageBox::No);
    } else if (buttons == 3) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Yes);
        box.setEscapeButton(QMessageBox::Cancel);
    } else {
        box.setStandardButtons(QMessageBox::Ok);
    }
    switch (box.exec()) {
    case QMessageBox::Yes: return AnsYes;
    case QMessageBox::No: return AnsNo;
    case QMessageBox::Cancel: return AnsCancel;
    case QMessageBox::Save: return AnsSave;
    default:
        if (buttons == 4)
            return (style & MsgEscapeAnswersYes) ? AnsYes : AnsNo;
        return buttons == 3 ? AnsCancel : AnsOk;
    }
}

QString QtDesktop::inputBox(QWidget *parent, const QString &prompt, const QString &title,
                            const QString &prefill)
{
    bool ok = false;
    QString p = prompt;
    p.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    p.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QInputDialog box(parent);
    box.setWindowTitle(title.isEmpty() ? kAppTitle : title);
    box.setInputMode(QInputDialog::TextInput);
    box.setLabelText(p);
    box.setTextValue(prefill);
    // A long prompt wraps: unwrapped, the save-as prompt made the box wider
    // than the screen and put its Cancel button out of reach.
    if (auto *label = box.findChild<QLabel *>())
        label->setWordWrap(true);
    ok = box.exec() == QDialog::Accepted;
    return ok ? box.textValue() : QString();
}

QString QtDesktop::saveFileName(QWidget *parent, const QString &title, const QString &suggested,
                                const QString &filter)
{
    return QFileDialog::getSaveFileName(parent, title.isEmpty() ? kAppTitle : title, suggested, filter);
}

bool QtDesktop::askSigning(QWidget *parent, const QString &title, QString *certificate, QByteArray *password)
{
    QDialog box(parent);
    box.setWindowTitle(title.isEmpty() ? kAppTitle : title);
    auto *form = new QFormLayout(&box);
    auto *intro = new QLabel(QCoreApplication::translate("cv::QtDesktop", "Sign the menu player on the CD with Authenticode, so that Windows "
                                            "names its publisher? Leave the certificate empty for a player that "
                                            "is not signed."));
    intro->setWordWrap(true);
    form->addRow(intro);
    auto *cert = new QLineEdit(*certificate);
    cert->setMinimumWidth(cert->fontMetrics().averageCharWidth() * 48);
    auto *browse = new QPushButton(QCoreApplication::translate("cv::QtDesktop", "&Browse..."));
    auto *row = new QHBoxLayout;
    row->addWidget(cert, 1);
    row->addWidget(browse);
    auto *certLabel = new QLabel(QCoreApplication::translate("cv::QtDesktop", "&Certificate (.pfx):"));
    certLabel->setBuddy(cert);
    form->addRow(certLabel, row);
    auto *pass = new QLineEdit;
    pass->setEchoMode(QLineEdit::Password);
    auto *passLabel = new QLabel(QCoreApplication::translate("cv::QtDesktop", "&Password:"));
    passLabel->setBuddy(pass);
    form->addRow(passLabel, pass);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    form->addRow(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &box, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &box, &QDialog::reject);
    QObject::connect(browse, &QPushButton::clicked, &box, [&box, cert] {
        const QString f = QFileDialog::getOpenFileName(&box, QCoreApplication::translate("cv::QtDesktop", "Certificate"), cert->text(),
                                                       QCoreApplication::translate("cv::QtDesktop", "PKCS#12 certificates (*.pfx *.p12)"));
        if (!f.isEmpty())
            cert->setText(f);
    });
    const bool ok = box.exec() == QDialog::Accepted;
    *certificate = ok ? cert->text().trimmed() : QString();
    *password = ok && !certificate->isEmpty() ? pass->text().toUtf8() : QByteArray();
    pass->clear();
    return ok;
}

void QtDesktop::beep() { QApplication::beep(); }

void QtDesktop::openDocument(const QString &fullPath)
{
    tryOpenDocument(fullPath);
}

bool QtDesktop::tryOpenDocument(const QString &fullPath)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(fullPath));
}

void QtDesktop::openAddress(const QString &address)
{
    QDesktopServices::openUrl(QUrl(address, QUrl::TolerantMode));
}

void QtDesktop::yield() { QCoreApplication::processEvents(); }

QSize QtDesktop::screenPixels() const
{
    if (QScreen *s = QGuiApplication::primaryScreen())
        return s->size();
    return QSize(1024, 768);
}

QSize QtDesktop::screenDevicePixels() const
{
    if (QScreen *s = QGuiApplication::primaryScreen())
        return (QSizeF(s->size()) * s->devicePixelRatio()).toSize();
    return screenPixels();
}

QRect QtDesktop::workArea() const
{
    if (QScreen *s = QGuiApplication::primaryScreen())
        return s->availableGeometry();
    return Desktop::workArea();
}

int QtDesktop::twipsPerPixel() const
{
    if (QScreen *s = QGuiApplication::primaryScreen()) {
        const double dpi = s->logicalDotsPerInchX();
        if (dpi > 0)
            return std::max(1, int(std::lround(1440.0 / dpi)));
    }
    return core::kTwipsPerPixel;
}

QString QtDesktop::lockPath(const QString &programDir)
{
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty()) {
        // No runtime directory to be had (the toolkit refuses one that is
        // not the user's own): a private folder in the user's cache, never
        // a shared place such as the temporary directory.
        const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
        if (cache.isEmpty())
            return QString();
        dir = cache + QStringLiteral("/cvmenued");
        if (!QDir().mkpath(dir)
            || !QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                               | QFileDevice::ExeOwner))
            return QString();
    }
    if (programDir.isEmpty())
        return dir + QStringLiteral("/cvmenued.lock");
    // One lock for each program directory, by its resolved path: the same
    // directory reached through a link or a bind mount is the same lock.
    QString resolved = QFileInfo(programDir).canonicalFilePath();
    if (resolved.isEmpty())
        resolved = QFileInfo(programDir).absoluteFilePath();
    const QByteArray key = QCryptographicHash::hash(QFile::encodeName(resolved), QCryptographicHash::Sha256).toHex();
    return dir + QStringLiteral("/cvmenued-") + QString::fromLatin1(key.left(24)) + QStringLiteral(".lock");
}

namespace {

// The running editor's end of the request to come to the front: beside
// its lock, by the same name.
QString socketPathFor(const QString &lock)
{
    QString p = lock;
    p.chop(5); // ".lock"
    return p + QStringLiteral(".sock");
}

} // namespace

bool QtDesktop::anotherInstanceRunning()
{
    if (m_lock)
        return false;
    m_broughtToFront = false;
    const QString path = lockPath(programDir());
    if (path.isEmpty())
        return false; // nowhere private to keep a lock: do not refuse to start
    CopyLock::Outcome outcome = CopyLock::Outcome::Failed;
    std::unique_ptr<CopyLock> lock = CopyLock::take(path, &outcome);
    if (!lock) {
        if (outcome != CopyLock::Outcome::HeldElsewhere)
            return false; // the lock cannot be made at all: do not refuse to start
        // The editor that holds the lock is asked to come to the front.
        m_broughtToFront = askToRaise(socketPathFor(path));
        return true;
    }
    m_lock = std::move(lock);
    // A request of a later editor on this directory brings the windows to
    // the front. The lock is held, so a socket left by a killed editor is
    // no one's and goes. Without the socket a later editor only is told
    // that this one runs.
    m_channel = RaiseListener::listen(socketPathFor(path), [this] {
        if (m_raise)
            m_raise();
    });
    return false;
}

} // namespace cv
