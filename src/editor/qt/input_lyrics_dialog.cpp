// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/qt/input_lyrics_dialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "editor/qt/dialog_banner.h"
#include "editor/qt/lyric_text.h"
#include "editor/typed_lyrics.h"
#include "platform/qt/skin.h"

namespace zef {

// The outer layout has no side margins, so the banner spans the whole width. The text box sits in
// an inner layout with 12-pixel sides and stretch 1, so it takes all spare height above the
// centred buttons.
InputLyricsDialog::InputLyricsDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("inputLyricsDialog"));
  setWindowTitle(Tr("orlo ZEF InputLyrics"));
  // The dialog's own colour (red 221, green 230, blue 235).
  setStyleSheet(QStringLiteral("QDialog#inputLyricsDialog { background: #dde6eb; }"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 12);
  layout->setSpacing(10);
  layout->addWidget(new DialogBanner(
      Skin::Get().Text(2064), Tr("One lyric line per line; the lines get their times in the editor."), this));

  box_ = new QPlainTextEdit(this);
  box_->setObjectName(QStringLiteral("lyricsBox"));
  box_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  box_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  // Tab moves the focus instead of typing a tab character, so Tab can reach the buttons.
  box_->setTabChangesFocus(true);
  box_->setPlaceholderText(Tr("Type or paste the lyrics here."));
  QFont text_font = box_->font();
  text_font.setPixelSize(15);
  box_->setFont(text_font);
  box_->setStyleSheet(QStringLiteral(
      "QPlainTextEdit { background: #ffffff; border: 1px solid #b8c4d4; border-radius: 4px; padding: 4px; }"
      "QPlainTextEdit:focus { border: 1px solid #2563eb; }"));
  auto* body = new QVBoxLayout;
  body->setContentsMargins(12, 0, 12, 0);
  body->addWidget(box_, 1);
  layout->addLayout(body, 1);

  auto* buttons = new QDialogButtonBox(this);
  QPushButton* ok = buttons->addButton(Tr("Ok"), QDialogButtonBox::AcceptRole);
  buttons->addButton(Tr("Cancel"), QDialogButtonBox::RejectRole);
  ok->setObjectName(QStringLiteral("okButton"));
  buttons->setCenterButtons(true);
  // Ok goes through the overridden accept(), which checks the text before the dialog closes.
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
  resize(440, 560);
  // The focus is given last, once the box is in the layout, so typing starts in the box.
  box_->setFocus();
}

// The question is asked only when some character would not survive the code page. A No, or closing
// the question, returns with the dialog open and lines_ unchanged. The split runs on the converted
// text, so a taken lyric holds whatever the conversion made of those characters.
void InputLyricsDialog::accept() {
  const QString text = box_->toPlainText();
  if (!FitsAnsi(text) &&
      QMessageBox::question(this, windowTitle(),
                            Tr("Some characters of these lyrics are not in the character set the lyrics are "
                               "kept in, and will show as \"?\". Take the lyrics anyway?"),
                            QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes) {
    return;
  }
  // lines_ is filled only here, just before closing, so after Cancel it stays as constructed.
  lines_ = SplitTypedLyrics(ToAnsi(text));
  QDialog::accept();
}

}  // namespace zef
