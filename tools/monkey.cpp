// Random input for the editor's windows, to find crashes and sanitizer
// reports that no planned test thought of. It runs the whole editor in
// this process on a copy of a program directory and, from a seeded random
// source, clicks, double-clicks, drags, scrolls, types and presses the
// editor's keys (copy, paste, undo, save, Escape, Return...) on whatever
// window is in front, message boxes and dialogs included. When the author's
// Exit ends the editor, a new one starts on the same directory.
//
//   cvmonkey --seed N --seconds S --dir DIR [--log FILE]
//
// The same seed gives the same sequence of choices (the timing of the
// windows may still differ). Exit status 0 when the time ran out; a crash
// or a sanitizer report ends the process on its own. Run it by hand or
// with `make monkey`; it is not part of `make test`.

#include "app/startup.h"
#include "document/editor.h"
#include "platform/qtdesktop.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRandomGenerator>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <memory>

namespace {

// The real desktop, except that nothing is handed to other programs and
// the file dialog never wanders out of the program directory.
class MonkeyDesktop : public cv::QtDesktop {
public:
    void openDocument(const QString &) override {}
    bool tryOpenDocument(const QString &) override { return true; }
    void openAddress(const QString &) override {}
    QString saveFileName(QWidget *, const QString &, const QString &, const QString &) override
    {
        return programDir() + QStringLiteral("/monkey.iso");
    }
    bool anotherInstanceRunning() override { return false; }
};

const QString kTexts[] = {
    QStringLiteral("a"), QStringLiteral("CorvMn.ini"), QStringLiteral("corv_02"), QStringLiteral("x.bmp"),
    QStringLiteral("\\setup.exe"), QStringLiteral("%CD%"), QStringLiteral("65535"), QStringLiteral("-1"),
    QStringLiteral("κουμπί"), QStringLiteral("line\nbreak"), QStringLiteral("mailto:x"), QStringLiteral("   "),
    QStringLiteral("../../etc"), QStringLiteral("é€"), QStringLiteral("0"), QStringLiteral("9999999999"),
};

class Monkey : public QObject {
public:
    Monkey(quint32 seed, qint64 seconds, QString dir, FILE *log)
        : m_rng(seed), m_seconds(seconds), m_dir(std::move(dir)), m_log(log)
    {
        m_clock.start();
        m_tick.setInterval(4);
        connect(&m_tick, &QTimer::timeout, this, [this] { step(); });
    }

    // The steps run from the start: start-up itself may show a message.
    void start()
    {
        m_tick.start();
        startEditor();
    }

    // The editor ended through its own Exit: another starts.
    void restart()
    {
        note("restart", nullptr);
        m_tick.stop();
        m_editor.reset();
        m_desk.reset();
        m_tick.start();
        startEditor();
    }
    bool done() const { return m_done; }
    qint64 steps() const { return m_steps; }
    int editors() const { return m_editors; }

private:
    void note(const char *what, QWidget *w)
    {
        if (!m_log)
            return;
        std::fprintf(m_log, "%lld %s %s %s\n", m_steps, what, w ? w->metaObject()->className() : "-",
                     w ? qPrintable(w->objectName()) : "");
        std::fflush(m_log);
    }

    void startEditor()
    {
        ++m_editors;
        m_desk = std::make_unique<MonkeyDesktop>();
        m_desk->setProgramDir(m_dir);
        m_editor = std::make_unique<cv::Editor>(*m_desk);
        cv::StartOptions opt;
        opt.programDir = m_dir;
        if (!cv::startup(*m_editor, opt)) {
            std::fprintf(stderr, "cvmonkey: the editor did not start\n");
            QCoreApplication::exit(2);
        }
    }

    int pick(int n) { return n <= 0 ? 0 : int(m_rng.bounded(quint32(n))); }

    QWidget *target()
    {
        if (QWidget *p = QApplication::activePopupWidget())
            return p;
        if (QWidget *m = QApplication::activeModalWidget())
            return m;
        QList<QWidget *> tops;
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (w->isVisible())
                tops << w;
        }
        return tops.isEmpty() ? nullptr : tops.at(pick(int(tops.size())));
    }

    void step()
    {
        if (m_clock.elapsed() > m_seconds * 1000) {
            m_tick.stop();
            m_done = true;
            QCoreApplication::exit(0);
            return;
        }
        if (!m_editor)
            return;
        ++m_steps;
        QWidget *top = target();
        if (!top)
            return;
        QList<QWidget *> all{top};
        for (QWidget *c : top->findChildren<QWidget *>()) {
            if (c->isVisible() && c->isEnabled())
                all << c;
        }
        QPointer<QWidget> w = all.at(pick(int(all.size())));
        const QPoint at(pick(std::max(1, w->width())), pick(std::max(1, w->height())));
        const int action = pick(100);
        // Every action goes through a timer of its own: a click that opens
        // a modal dialog returns only when the dialog closes, and the next
        // steps must reach that dialog meanwhile.
        QTimer::singleShot(0, this, [this, w, at, action] {
            if (!w)
                return;
            act(w, at, action);
        });
    }

    // Types TEXT as key events; characters without a key of their own come
    // as the text of a key event, as an input method gives them.
    static void typeText(QPointer<QWidget> w, const QString &text)
    {
        for (const QChar c : text) {
            if (!w)
                return;
            if (c == QLatin1Char('\n')) {
                QTest::keyClick(w, Qt::Key_Return);
            } else if (c.unicode() > 0x20 && c.unicode() < 0x7f) {
                QTest::keyClick(w, char(c.unicode()));
            } else {
                QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
                QApplication::sendEvent(w, &press);
                if (!w)
                    return;
                QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
                QApplication::sendEvent(w, &release);
            }
        }
    }

    void act(QWidget *w, QPoint at, int action)
    {
        if (action < 30) {
            note("click", w);
            QTest::mouseClick(w, Qt::LeftButton, {}, at);
        } else if (action < 36) {
            note("dclick", w);
            QTest::mouseDClick(w, Qt::LeftButton, {}, at);
        } else if (action < 42) {
            note("drag", w);
            QTest::mousePress(w, Qt::LeftButton, {}, at);
            const QPoint to(pick(std::max(1, w->width())), pick(std::max(1, w->height())));
            QTest::mouseMove(w, (at + to) / 2);
            if (w)
                QTest::mouseMove(w, to);
            if (w)
                QTest::mouseRelease(w, Qt::LeftButton, {}, to);
        } else if (action < 45) {
            note("rclick", w);
            QTest::mouseClick(w, Qt::RightButton, {}, at);
        } else if (action < 47) {
            note("mclick", w);
            QTest::mouseClick(w, Qt::MiddleButton, {}, at);
        } else if (action < 60) {
            note("type", w);
            typeText(w, kTexts[pick(int(std::size(kTexts)))]);
        } else if (action < 90) {
            static const struct {
                Qt::Key key;
                Qt::KeyboardModifiers mods;
            } keys[] = {
                {Qt::Key_C, Qt::ControlModifier}, {Qt::Key_V, Qt::ControlModifier},
                {Qt::Key_X, Qt::ControlModifier}, {Qt::Key_A, Qt::ControlModifier},
                {Qt::Key_Z, Qt::ControlModifier}, {Qt::Key_Y, Qt::ControlModifier},
                {Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier}, {Qt::Key_S, Qt::ControlModifier},
                {Qt::Key_Return, {}}, {Qt::Key_Escape, {}}, {Qt::Key_Tab, {}}, {Qt::Key_Backtab, {}},
                {Qt::Key_Space, {}}, {Qt::Key_Delete, {}}, {Qt::Key_Backspace, {}},
                {Qt::Key_Left, {}}, {Qt::Key_Right, {}}, {Qt::Key_Up, Qt::ShiftModifier},
                {Qt::Key_Down, {}}, {Qt::Key_Home, {}}, {Qt::Key_End, Qt::ShiftModifier},
                {Qt::Key_PageDown, {}}, {Qt::Key_F5, {}}, {Qt::Key_Insert, Qt::ShiftModifier},
            };
            const auto &k = keys[pick(int(std::size(keys)))];
            note("key", w);
            QTest::keyClick(w, k.key, k.mods);
        } else if (action < 94) {
            note("wheel", w);
            QWheelEvent e(QPointF(at), QPointF(w->mapToGlobal(at)), QPoint(), QPoint(0, pick(2) ? 120 : -120),
                          Qt::NoButton, {}, Qt::NoScrollPhase, false);
            QApplication::sendEvent(w, &e);
        } else if (action < 97) {
            note("clipboard", w);
            // What another program might leave on the clipboard.
            switch (pick(3)) {
            case 0: QGuiApplication::clipboard()->clear(); break;
            case 1: QGuiApplication::clipboard()->setText(kTexts[pick(int(std::size(kTexts)))]); break;
            default: {
                QImage img(8, 8, QImage::Format_RGB32);
                img.fill(Qt::blue);
                QGuiApplication::clipboard()->setImage(img);
            }
            }
        } else {
            note("focus", w);
            w->setFocus(Qt::OtherFocusReason);
        }
    }

    QRandomGenerator m_rng;
    qint64 m_seconds;
    QString m_dir;
    FILE *m_log;
    QElapsedTimer m_clock;
    QTimer m_tick;
    qint64 m_steps = 0;
    int m_editors = 0;
    bool m_done = false;
    std::unique_ptr<MonkeyDesktop> m_desk;
    std::unique_ptr<cv::Editor> m_editor;
};

} // namespace

// The toolkit's complaints about events nobody took fill the log and say
// nothing; what is fatal still ends the run.
void quiet(QtMsgType type, const QMessageLogContext &, const QString &msg)
{
    if (type == QtFatalMsg || type == QtCriticalMsg)
        std::fprintf(stderr, "%s\n", qPrintable(msg));
}

int main(int argc, char **argv)
{
    qInstallMessageHandler(quiet);
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("cvmenued"));
    QApplication::setQuitOnLastWindowClosed(false);
    quint32 seed = 1;
    qint64 seconds = 60;
    QString dir, logPath;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--seed"))
            seed = args[i + 1].toUInt();
        else if (args[i] == QLatin1String("--seconds"))
            seconds = args[i + 1].toLongLong();
        else if (args[i] == QLatin1String("--dir"))
            dir = args[i + 1];
        else if (args[i] == QLatin1String("--log"))
            logPath = args[i + 1];
    }
    if (dir.isEmpty() || !QDir(dir).exists()) {
        std::fprintf(stderr, "usage: cvmonkey --seed N --seconds S --dir DIR [--log FILE]\n");
        return 2;
    }
    FILE *log = logPath.isEmpty() ? nullptr : std::fopen(qPrintable(logPath), "w");
    Monkey monkey(seed, seconds, QDir(dir).absolutePath(), log);
    QTimer::singleShot(0, &monkey, [&monkey] { monkey.start(); });
    int rc = 0;
    for (;;) {
        rc = app.exec();
        if (monkey.done() || rc == 2)
            break;
        monkey.restart();
    }
    std::printf("cvmonkey: seed %u, %lld s, %lld steps, %d editor(s), exit %d\n", seed, seconds,
                monkey.steps(), monkey.editors(), rc);
    if (log)
        std::fclose(log);
    return rc;
}
