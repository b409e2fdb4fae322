#pragma once
// A temporary program directory, a scripted desktop, an editor and its
// canvas, for tests that drive one dialog or window without start-up.

#include "document/editor.h"
#include "platform/fakedesktop.h"
#include "ui/canvas/form1.h"

#include <QTemporaryDir>
#include <memory>

namespace cvtest {

struct EditorRig {
    QTemporaryDir tmp;
    cv::FakeDesktop desk;
    cv::Editor ed{desk};
    std::unique_ptr<cv::Form1> canvas;

    EditorRig()
    {
        desk.setProgramDir(tmp.path());
        ed.doc.AppPath = desk.programDir();
        canvas = std::make_unique<cv::Form1>(ed);
        ed.form1 = canvas.get();
    }
    ~EditorRig() { ed.form1 = nullptr; }
    QString dir() const { return tmp.path(); }
};

} // namespace cvtest
