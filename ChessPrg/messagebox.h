// The window's information messages: a message box with an OK button whose
// width leaves room for its caption, which a short text alone would squeeze
// into a few letters in the title bar.
#pragma once

#include <QString>
#include <memory>

class QMessageBox;
class QWidget;

std::unique_ptr<QMessageBox> MakeInformationBox(QWidget* parent, const QString& caption,
                                                const QString& text);

// The narrowest box that shows the caption in full in a title bar drawn in
// the desktop's title font, beside its close button.
int CaptionWidth(const QString& caption);
