// Starts the Qt port as the program does and prints what the open dialog, the save dialog and the
// error box show, one text a line, then closes each: the test of the session's language runs it
// with the language of a German and of an English session.
#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QTextStream>
#include <QTimer>
#include <QWidget>

#include "platform/forms/forms.h"
#include "platform/ports/port_startup.h"

namespace {

void printTexts(QWidget& modal, QTextStream& out) {
    out << "title: " << modal.windowTitle() << '\n';
    for (const QLabel* label : modal.findChildren<QLabel*>()) {
        if (!label->text().isEmpty()) {
            out << "label: " << label->text() << '\n';
        }
    }
    for (const QDialogButtonBox* box : modal.findChildren<QDialogButtonBox*>()) {
        for (const QAbstractButton* button : box->buttons()) {
            out << "button: " << button->text() << '\n';
        }
    }
    out.flush();
}

}  // namespace

int main(int argc, char** argv) {
    const std::unique_ptr<forms::Port> port = ports::createPlatformPort(argc, argv);
    QTextStream out(stdout);
    // Each box runs a loop of its own: a timer of the application finds it there.
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&out] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal != nullptr && modal->isVisible()) {
            printTexts(*modal, out);
            modal->close();
        }
    });
    poll.start();
    forms::TOpenDialog open(nullptr);
    out << "open dialog\n";
    out.flush();
    port->executeFileDialog(open);
    forms::TSaveDialog save(nullptr);
    out << "save dialog\n";
    out.flush();
    port->executeFileDialog(save);
    out << "error box\n";
    out.flush();
    port->messageBox("File not found.", "Zellbild", forms::MessageBoxIcon::Stop);
    return 0;
}
