// SPDX-License-Identifier: GPL-3.0-or-later
#include "browser/qt/properties_dialog.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <QDateTime>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QVBoxLayout>

#include "browser/folder_reader.h"
#include "browser/music_summary.h"
#include "browser/qt/browser_icons.h"
#include "browser/size_text.h"
#include "lyrics/model_catalogue.h"

namespace zef {
namespace {

QString Utf8(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// Zero or a negative time counts as unknown; other times use the current locale's long date and
// time format.
QString Date(int64_t seconds) {
  if (seconds <= 0) return QObject::tr("Unknown");
  return QLocale().toString(QDateTime::fromSecsSinceEpoch(seconds), QLocale::LongFormat);
}

// Pairs the short size text with the exact byte count in the locale's digit grouping, e.g. 1048576
// shows as "(1,048,576 bytes)" in an English locale.
QString Bytes(uint64_t size) {
  return QObject::tr("%1 (%2 bytes)")
      .arg(Utf8(DiskSizeText(size, false)), QLocale().toString(qulonglong(size)));
}

// `cs` is in hundredths of a second: 6000 per minute, 100 per second, with the leftover hundredths
// dropped. Example: 12345 gives "2:03"; a negative time shows as "0:00".
QString PlayTime(int32_t cs) {
  if (cs < 0) cs = 0;
  return QString::asprintf("%d:%02d", cs / 6000, cs / 100 % 60);
}

// What the lyrics of a music file are, from its marking state.
QString LyricsState(const MusicSummary& s) {
  // Protection and unreadability are checked before the marking state, so they take precedence
  // over any marking.
  if (s.IsProtected()) return QObject::tr("Protected by DRM: lyrics cannot be added");
  if (s.IsBroken()) return QObject::tr("The file cannot be read");
  switch (s.marking_state) {
    case MusicSummary::kMarked: {
      std::string label = ModelLabel(s.model_name);
      // When the catalogue label is no different from the stored model name, the name is shown
      // only once.
      return label == s.model_name ? QObject::tr("Marked for %1").arg(Utf8(s.model_name))
                                   : QObject::tr("Marked for %1 (%2)").arg(Utf8(s.model_name), Utf8(label));
    }
    case 7:
      return QObject::tr("Marked for %1, but in another version").arg(Utf8(s.model_name));
    case 6:
      return QObject::tr("Marked for a player model that is not known");
    case 8:
      return QObject::tr("Lyrics too short to be read");
    case 3:
      return QObject::tr("No lyrics (no ID3v2 tag)");
    case 2:
      return QObject::tr("The file cannot be opened");
    default:
      return QObject::tr("No lyrics");
  }
}

}  // namespace

// The value label is selectable with the mouse and wraps, so long paths and tags stay readable and
// can be copied.
void PropertiesDialog::AddRow(QFormLayout* form, const QString& label, const QString& value) {
  auto* v = new QLabel(value, this);
  v->setTextInteractionFlags(Qt::TextSelectableByMouse);
  v->setWordWrap(true);
  form->addRow(label, v);
}

PropertiesDialog::PropertiesDialog(const std::string& path_in, QWidget* parent) : QDialog(parent) {
  // Trailing slashes are stripped but a lone "/" is kept. Example: "/music/pop/" gives name "pop"
  // and location "/music/"; "/" gives name "/" and an empty location.
  std::string path = path_in;
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  const std::string name = path == "/" ? "/" : path.substr(path.rfind('/') + 1);
  const std::string folder = path == "/" ? "" : path.substr(0, path.rfind('/') + 1);
  setWindowTitle(tr("%1 Properties").arg(Utf8(name)));
  setMinimumWidth(420);

  struct statx stx {};
  // AT_SYMLINK_NOFOLLOW makes a link describe itself rather than its target, which is how the
  // "Link" type can appear. A failed call leaves `known` false.
  bool known =
      ::statx(AT_FDCWD, path.c_str(), AT_SYMLINK_NOFOLLOW, STATX_BASIC_STATS | STATX_BTIME, &stx) == 0;
  const bool is_folder = known && S_ISDIR(stx.stx_mode);
  const bool is_link = known && S_ISLNK(stx.stx_mode);
  // A music file must be a regular file whose name passes the music-name test; links and other
  // files never get the "Music" group.
  const bool music = known && S_ISREG(stx.stx_mode) && IsMusicFileName(name);

  auto* layout = new QVBoxLayout(this);
  auto* head = new QHBoxLayout;
  auto* icon = new QLabel(this);
  icon->setPixmap((is_folder ? BrowserIcons::Folder() : BrowserIcons::MusicFile(Utf8(name))).pixmap(40, 40));
  head->addWidget(icon);
  auto* title = new QLabel(Utf8(name), this);
  title->setStyleSheet("font-size: 13pt; font-weight: bold;");
  title->setTextInteractionFlags(Qt::TextSelectableByMouse);
  head->addWidget(title, 1);
  layout->addLayout(head);

  auto* general = new QGroupBox(tr("General"), this);
  auto* form = new QFormLayout(general);
  form->setLabelAlignment(Qt::AlignRight);
  if (!known) {
    AddRow(form, tr("State:"), tr("This item no longer exists."));
  } else {
    // The music type comes from the text after the last dot, upper-cased, e.g. "song.mp3" gives
    // "MP3 music file".
    QString kind = is_folder ? tr("Folder")
                   : is_link ? tr("Link")
                   : music   ? tr("%1 music file").arg(Utf8(name.substr(name.rfind('.') + 1)).toUpper())
                             : tr("File");
    AddRow(form, tr("Type:"), kind);
    AddRow(form, tr("Location:"), Utf8(folder));
    if (is_folder) {
      int files = 0, folders = 0;
      // Each entry is counted with lstat, so links to folders count as files; entries that can no
      // longer be read are skipped.
      for (const std::string& entry : ReadEntryNames(path + "/")) {
        struct stat st;
        if (::lstat((path + "/" + entry).c_str(), &st) != 0) continue;
        S_ISDIR(st.st_mode) ? ++folders : ++files;
      }
      AddRow(form, tr("Contains:"), tr("%1 files, %2 folders").arg(files).arg(folders));
    } else {
      // For a link this is the link's own size, because the status was taken without following it.
      AddRow(form, tr("Size:"), Bytes(stx.stx_size));
    }
    // The creation time is requested but not every file system reports it, so the row appears only
    // when the mask says it came back.
    if (stx.stx_mask & STATX_BTIME) AddRow(form, tr("Created:"), Date(stx.stx_btime.tv_sec));
    AddRow(form, tr("Modified:"), Date(stx.stx_mtime.tv_sec));
    AddRow(form, tr("Accessed:"), Date(stx.stx_atime.tv_sec));
  }
  layout->addWidget(general);

  if (music) {
    MusicSummary s;
    ReadMusicSummary(path, s);
    auto* tags = new QGroupBox(tr("Music"), this);
    auto* tform = new QFormLayout(tags);
    tform->setLabelAlignment(Qt::AlignRight);
    // Empty tags read "(none)"; an empty comment gets no row at all.
    auto text = [](const std::string& v) { return v.empty() ? tr("(none)") : Utf8(v); };
    AddRow(tform, tr("Title:"), text(s.title));
    AddRow(tform, tr("Artist:"), text(s.artist));
    AddRow(tform, tr("Album:"), text(s.album));
    AddRow(tform, tr("Year:"), text(s.year));
    if (!s.comment.empty()) AddRow(tform, tr("Comment:"), Utf8(s.comment));
    // Playing time and bit rate are left out for protected or unreadable files.
    if (!s.IsProtected() && !s.IsBroken()) {
      AddRow(tform, tr("Playing time:"), PlayTime(s.play_time_cs));
      AddRow(tform, tr("Bit rate:"),
             s.IsVbr() ? tr("Variable (VBR)") : tr("%1 kbit/s").arg(s.bit_rate / 1000));
    }
    auto* lyrics = new QLabel(LyricsState(s), this);
    lyrics->setStyleSheet(s.IsMarked() ? "color: #1b7a3e; font-weight: bold;" : "color: #5b6672;");
    tform->addRow(tr("Lyrics:"), lyrics);
    layout->addWidget(tags);
  }

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  // A Close button has the reject role, so the box emits `rejected`; routing it to `accept` closes
  // the dialog with an accepted result.
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::accept);
  layout->addWidget(buttons);
}

}  // namespace zef
