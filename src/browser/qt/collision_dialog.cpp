// SPDX-License-Identifier: GPL-3.0-or-later
#include "browser/qt/collision_dialog.h"

#include <QDateTime>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "browser/qt/browser_icons.h"
#include "browser/size_text.h"

namespace zef {
namespace {

// Decodes the path bytes using their exact length.
QString Utf8(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// Keeps what follows the last slash, so "/m/a/song.mp3" gives "song.mp3".
QString NameOf(const std::string& path) { return Utf8(path.substr(path.rfind('/') + 1)); }

// Keeps everything up to and including the last slash, so "/m/a/song.mp3" gives "/m/a/".
QString FolderOf(const std::string& path) { return Utf8(path.substr(0, path.rfind('/') + 1)); }

// One side of the comparison: an icon, a heading and the entry's facts.
QWidget* Side(const QString& heading, const std::string& path, bool folder, uint64_t size, int64_t mtime,
              QWidget* parent) {
  // The object name limits the style sheet to this frame, so the labels inside do not get its
  // border.
  auto* box = new QFrame(parent);
  box->setObjectName("CollisionSide");
  box->setStyleSheet(
      "#CollisionSide { background: #f5f7fa; border: 1px solid #d3d9e0; border-radius: 4px; }");
  auto* grid = new QGridLayout(box);
  grid->setContentsMargins(10, 8, 10, 8);
  grid->setHorizontalSpacing(10);
  auto* icon = new QLabel(box);
  icon->setPixmap((folder ? BrowserIcons::Folder() : BrowserIcons::MusicFile(NameOf(path))).pixmap(32, 32));
  // The icon spans the three text rows and sits at the top.
  grid->addWidget(icon, 0, 0, 3, 1, Qt::AlignTop);
  auto* title = new QLabel("<b>" + heading.toHtmlEscaped() + "</b>", box);
  grid->addWidget(title, 0, 1);
  auto* where = new QLabel(FolderOf(path), box);
  where->setStyleSheet("color: #5b6672;");
  where->setWordWrap(true);
  grid->addWidget(where, 1, 1);
  // `mtime` is read as seconds since the epoch and shown in the locale's short format; for a file,
  // its size comes first, separated by a middle dot.
  QString facts =
      QDateTime::fromSecsSinceEpoch(mtime).toString(QLocale().dateTimeFormat(QLocale::ShortFormat));
  if (!folder) facts = Utf8(FileSizeText(size)) + QString::fromUtf8("  \u00b7  ") + facts;
  grid->addWidget(new QLabel(facts, box), 2, 1);
  grid->setColumnStretch(1, 1);
  return box;
}

}  // namespace

// Folder targets get the merge wording and file targets the replace wording, in the title, the
// question and the first two buttons.
CollisionDialog::CollisionDialog(const Collision& c, QWidget* parent) : QDialog(parent) {
  setWindowTitle(c.target_folder ? tr("Folder Already Exists") : tr("File Already Exists"));
  setModal(true);
  auto* layout = new QVBoxLayout(this);
  layout->setSpacing(10);
  auto* head = new QHBoxLayout;
  auto* warn = new QLabel(this);
  warn->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32));
  head->addWidget(warn, 0, Qt::AlignTop);
  QString name = NameOf(c.target);
  QString text =
      c.target_folder
          ? tr("This folder already holds a folder named \"%1\".\n\nMerge them? What both hold is kept; for "
               "a "
               "file of the same name you are asked again.")
                .arg(name)
          : tr("This folder already holds a file named \"%1\".\n\nDo you want to replace it?").arg(name);
  auto* label = new QLabel(text, this);
  label->setWordWrap(true);
  label->setMinimumWidth(380);
  head->addWidget(label, 1);
  layout->addLayout(head);
  layout->addWidget(
      Side(tr("The one that is there"), c.target, c.target_folder, c.target_size, c.target_mtime, this));
  layout->addWidget(
      Side(tr("The one that comes"), c.source, c.source_folder, c.source_size, c.source_mtime, this));

  // In the order of the question: do it, do it always, leave it, leave
  // them all, stop.
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  // Each button stores its answer and closes the dialog: Cancel rejects it and every other answer
  // accepts it. Auto-default is off so that only the button chosen below is the default.
  auto add = [&](const QString& text, CollisionAnswer answer) {
    auto* b = new QPushButton(text, this);
    b->setAutoDefault(false);
    connect(b, &QPushButton::clicked, this, [this, answer] {
      answer_ = answer;
      done(answer == CollisionAnswer::kCancel ? Rejected : Accepted);
    });
    buttons->addWidget(b);
    return b;
  };
  add(c.target_folder ? tr("&Merge") : tr("&Replace"), CollisionAnswer::kReplace);
  add(c.target_folder ? tr("Merge &All") : tr("Replace &All"), CollisionAnswer::kReplaceAll);
  QPushButton* skip = add(tr("&Skip"), CollisionAnswer::kSkip);
  add(tr("S&kip All"), CollisionAnswer::kSkipAll);
  buttons->addSpacing(12);
  add(tr("Cancel"), CollisionAnswer::kCancel);
  skip->setDefault(true);  // the safe answer is the default one
  layout->addLayout(buttons);
}

// Runs the dialog modally and returns whatever answer it stored.
CollisionAnswer CollisionDialog::Ask(const Collision& collision, QWidget* parent) {
  CollisionDialog dialog(collision, parent);
  dialog.exec();
  return dialog.Answer();
}

}  // namespace zef
