#pragma once
// The Button Properties dialog: one button's image, command, argument,
// descriptive text and exit flag, with the image browser beside them.

#include "core/layout.h"

#include <QDialog>
#include <QStringList>

#include <memory>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QScrollBar;

namespace cv {

class Editor;
class ImageSlot;
class SelectionShape;

// Opens the Button Properties dialog for a button, modally.
void showButtonProperties(Editor &ed, QWidget *parent, int button);

class Form3 : public QDialog {
    Q_OBJECT
public:
    // Reads button `button` of the editor's menu into the fields.
    Form3(Editor &ed, int button, QWidget *parent = nullptr);
    ~Form3() override;

    // Opened again for `button`: everything as a new dialog for it would be.
    void reopen(int button);
    // The dialog was built for this editor at its present twips per pixel.
    bool reusableFor(const Editor &e) const;

    // Client sizes of the two forms, in twips.
    static QSize compactSize();
    static QSize browsingSize();
    bool browsing() const;

    // The browser (the panel on the right).
    void RefreshList();
    void ShowImages();
    QStringList names() const { return List1; } // the sorted bitmap list
    int ImageInd = 0;

    QLabel *Label1[3] = {};
    QLineEdit *Text1[3] = {};        // image, command, argument
    QPlainTextEdit *Text1_3 = nullptr; // descriptive text
    QLabel *Label2 = nullptr;
    QLabel *Label3 = nullptr;        // "Quick Info"
    QCheckBox *Check1 = nullptr;     // exit flag
    QPushButton *Command1 = nullptr; // OK
    QPushButton *Command2 = nullptr; // Help
    QPushButton *Command3 = nullptr; // Cancel
    QPushButton *Command4 = nullptr; // image Browse
    QPushButton *Command7 = nullptr; // command Browse
    QPushButton *Command8 = nullptr; // Quick Help

    // The image browser's controls: the panel on the right and the
    // buttons below the fields that only the browsing form shows.
    struct Browser {
        QPushButton *Command5 = nullptr; // Refresh List
        QPushButton *Command6 = nullptr; // Hide
        QCheckBox *Check2 = nullptr;     // stretch to fit
        QLabel *Label4 = nullptr;        // name under the mouse
        QGroupBox *Frame1 = nullptr;
        ImageSlot *Images1[8] = {};
        QScrollBar *VScroll1 = nullptr;
        SelectionShape *Shape1 = nullptr;
    };
    // They are made the first time the browser is opened, or asked for
    // here: a dialog that stays compact never builds them.
    Browser &browser();
    bool browserBuilt() const { return m_browser != nullptr; }

    // The handlers, as the controls run them.
    void imageBrowseClicked();
    void hideClicked();
    void commandBrowseClicked();
    void quickHelpClicked();
    void quickInfoClicked();
    void helpClicked();
    void okClicked();
    void cancelClicked();
    void slotClicked(int k);
    void slotHovered(int k);
    void stretchClicked();

    // The description as it would be stored (CR LF line breaks).
    QString description() const;

private:
    QRect tw(int left, int top, int width, int height) const;
    void imageChanged(const QString &text);
    void fill(int button);
    void setBrowsing(bool on);
    void moveShapeTo(int slot);
    bool &browseState();
    void commit(const QString &imageOnDisk);
    void setTabOrders();

    Editor &ed;
    int m_button;
    int m_twipp = core::kTwipsPerPixel;
    bool m_filtering = false;
    QString m_descShown;   // the description as first shown
    QString m_descStored;  // and as it was stored
    QStringList List1;
    std::unique_ptr<Browser> m_browser; // its widgets are the dialog's children
};

} // namespace cv
