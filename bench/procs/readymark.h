#pragma once
// Shared by the start-up programs the benchmark runs as processes: once
// every one of the given windows has had its first paint, one byte goes
// down the pipe named by CV_BENCH_READY_FD and the process ends at once
// (its teardown is not part of a start-up).

#include <QCoreApplication>
#include <QEvent>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <cstdlib>

#include <unistd.h>

namespace cvbench {

class ReadyMark : public QObject {
public:
    ReadyMark() { QCoreApplication::instance()->installEventFilter(this); }

    // The windows whose first paint ends the start-up.
    void expect(QList<QWidget *> windows)
    {
        m_expected = std::move(windows);
        check();
    }

    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::Paint && o->isWidgetType()) {
            QWidget *top = static_cast<QWidget *>(o)->window();
            if (!m_painted.contains(top))
                m_painted << top;
            check();
        } else if (m_done) {
            // The first event after the last paint: that paint is through.
            finish();
        }
        return false;
    }

private:
    void check()
    {
        if (m_expected.isEmpty())
            return;
        for (QWidget *w : m_expected) {
            if (!m_painted.contains(w))
                return;
        }
        m_done = true;
    }

    static void finish()
    {
        if (const char *fd = std::getenv("CV_BENCH_READY_FD")) {
            const char c = 'r';
            [[maybe_unused]] const ssize_t n = ::write(std::atoi(fd), &c, 1);
        }
        ::_exit(0);
    }

    QList<QWidget *> m_expected;
    QList<QWidget *> m_painted;
    bool m_done = false;
};

} // namespace cvbench
