// The Qt port's modal boxes and file dialogs.
#include "platform/ports/qt/qt_dialogs.h"

#include <QFileDialog>
#include <QStringList>

#include "platform/ports/qt/qt_screen_centre.h"
#include "platform/ports/qt/qt_widgets.h"

namespace qtport {

void showMessageBox(QWidget* parent, const std::string& text, const std::string& caption,
                    forms::MessageBoxIcon icon) {
    ScreenCentredMessageBox box(parent);
    box.setWindowTitle(fromUtf8(caption));
    box.setTextFormat(Qt::PlainText);  // an exception's text is shown as it is, never as markup
    box.setText(fromUtf8(text));
    box.setIcon(icon == forms::MessageBoxIcon::Stop ? QMessageBox::Critical : QMessageBox::NoIcon);
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
}

bool runFileDialog(QWidget* parent, forms::TFileDialog& dialog) {
    QFileDialog chooser(parent);
    // Qt's own dialog: the same on every desktop, and it also runs on the offscreen platform.
    chooser.setOption(QFileDialog::DontUseNativeDialog);
    // Any name is accepted: the open dialog takes a name that does not exist (the load then
    // reports it), and the save dialog replaces a file without asking.
    chooser.setFileMode(QFileDialog::AnyFile);
    chooser.setOption(QFileDialog::DontConfirmOverwrite);
    chooser.setAcceptMode(dialog.DialogKind == forms::TFileDialog::Kind::Save
                              ? QFileDialog::AcceptSave
                              : QFileDialog::AcceptOpen);
    // Qt reads a filter as "Description (masks)", the masks apart by blanks; a description that
    // already names its masks so is taken as it is.
    QStringList filters;
    for (const forms::TFileFilterEntry& entry : forms::parseFileFilter(dialog.Filter)) {
        QStringList maskList;
        for (const std::string& mask : entry.Masks) {
            maskList << fromUtf8(mask);
        }
        const QString masks = maskList.join(QLatin1Char(' '));
        const QString description = fromUtf8(entry.Description);
        filters << (description.contains(QLatin1Char('(') + masks + QLatin1Char(')'))
                        ? description
                        : description + QStringLiteral(" (") + masks + QLatin1Char(')'));
    }
    if (!filters.isEmpty()) {
        chooser.setNameFilters(filters);
    }
    chooser.setDefaultSuffix(fromUtf8(dialog.DefaultExt));
    if (!dialog.FileName.empty()) {
        chooser.selectFile(fromUtf8(dialog.FileName));
    }
    if (chooser.exec() != QDialog::Accepted || chooser.selectedFiles().isEmpty()) {
        return false;
    }
    dialog.FileName = forms::applyDefaultExtension(toUtf8(chooser.selectedFiles().constFirst()),
                                                   dialog.DefaultExt);
    return true;
}

}  // namespace qtport
