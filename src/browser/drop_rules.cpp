// SPDX-License-Identifier: GPL-3.0-or-later
#include "browser/drop_rules.h"

#include <sys/stat.h>

#include <filesystem>

#include "browser/browser_texts.h"
#include "browser/text_format.h"

namespace zef {
namespace fs = std::filesystem;
namespace {

// weakly_canonical resolves links and dot components as far as the path exists; on error a lexical
// normal form is used. Trailing slashes are then cut, except for "/" itself, so "/a/b/" and "/a/b"
// compare equal.
std::string Canonical(const std::string& path) {
  std::error_code ec;
  fs::path p = fs::weakly_canonical(fs::path(path), ec);
  std::string s = ec ? fs::path(path).lexically_normal().string() : p.string();
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  return s;
}

// The result keeps its trailing slash: "/a/b/" gives "/a/", "/a" gives "/", and a path with no
// slash gives an empty string.
std::string ParentOf(const std::string& path) {
  std::string s = path;
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  size_t slash = s.rfind('/');
  return slash == std::string::npos ? std::string() : s.substr(0, slash + 1);
}

// With no slash, rfind gives npos and npos + 1 wraps to 0, so the whole string comes back; "/"
// gives an empty string.
std::string LastComponent(const std::string& path) {
  std::string s = path;
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  return s.substr(s.rfind('/') + 1);
}

bool SamePath(const std::string& a, const std::string& b) { return Canonical(a) == Canonical(b); }

std::string OpWord(FileOpKind op) {
  return std::string(op == FileOpKind::kMove ? browser_text::kMove : browser_text::kCopy);
}

// "name folder", or the name alone for a volume's root.
std::string TargetText(const DropRequest& r) {
  return r.target_is_root ? r.target_name : r.target_name + " " + std::string(browser_text::kFolderWord);
}

DropDecision Refuse(std::string text) {
  DropDecision d;
  d.action = DropDecision::Action::kRefuse;
  d.text = std::move(text);
  return d;
}

}  // namespace

bool SameVolume(const std::string& a, const std::string& b) {
  struct stat sa, sb;
  if (::stat(a.c_str(), &sa) != 0 || ::stat(b.c_str(), &sb) != 0) return false;
  return sa.st_dev == sb.st_dev;
}

bool IsSameOrInside(const std::string& path, const std::string& folder) {
  std::string p = Canonical(path);
  std::string f = Canonical(folder);
  if (p == f) return true;
  // A canonical "/" holds every path.
  if (f == "/") return true;
  // The check for '/' after the prefix keeps "/music2" from counting as inside "/music".
  return p.size() > f.size() && p.compare(0, f.size(), f) == 0 && p[f.size()] == '/';
}

DropDecision DecideDrop(const DropRequest& r, const SameVolumeTest& same_volume) {
  DropDecision d;
  if (r.items.empty() || r.target.empty()) return d;  // cancel
  d.target = r.target;
  const std::string& first = r.items.front().path;
  // The operation follows the first item alone: move when same_volume says it and the target share
  // a volume, copy otherwise; the branches below may override it.
  d.op = same_volume(r.target, first) ? FileOpKind::kMove : FileOpKind::kCopy;
  const int count = static_cast<int>(r.items.size());

  if (r.source == DragSource::kListRows) {
    if (r.on == DropOn::kListFolderRow) {
      // Rows dropped on a folder row of the list are always moved, whatever the volume test said.
      d.op = FileOpKind::kMove;
    } else if (r.on == DropOn::kTreeItem) {
      for (const DraggedItem& item : r.items) {
        // A single dragged row that is itself the target refuses the whole drop, and the message
        // names that row.
        if (SamePath(item.path, r.target)) {
          return Refuse(FormatMessage(browser_text::kItemIsDestination, {LastComponent(item.path)}));
        }
      }
      // Dropping on the tree item of the folder the rows are listed from is refused; the message
      // names only the first row and takes the folder or file text from it.
      if (SamePath(r.target, r.listed_folder)) {
        const DraggedItem& item = r.items.front();
        std::string_view message = item.folder ? browser_text::kSameFolder : browser_text::kSameFile;
        return Refuse(std::string(message) + " " + LastComponent(item.path));
      }
      d.refresh = WindowMessage::kRebuildTree;
    } else {
      return d;  // rows onto the list they came from
    }
    // Both row drops that reach here refuse when any dragged folder is the target or holds it:
    // dragging /m/a onto /m/a/b is refused.
    for (const DraggedItem& item : r.items) {
      if (item.folder && IsSameOrInside(r.target, item.path))
        return Refuse(std::string(browser_text::kIntoSubfolder));
    }
    d.action = DropDecision::Action::kAsk;
    // A tree target is named through TargetText; a folder row target by its name alone.
    std::string target_text = r.on == DropOn::kTreeItem ? TargetText(r) : r.target_name;
    d.text = FormatMessage(browser_text::kItemsQuestion, {OpWord(d.op), std::to_string(count), target_text});
    return d;
  }

  // A folder of the tree.
  const std::string& dragged = first;
  // A tree folder dropped on a folder row is refused when the listed folder or the target lies in
  // the dragged folder.
  if (r.on == DropOn::kListFolderRow) {
    if (IsSameOrInside(r.listed_folder, dragged) || IsSameOrInside(r.target, dragged)) {
      return Refuse(std::string(browser_text::kIntoSubfolder));
    }
  } else if (r.on == DropOn::kTreeItem) {
    if (IsSameOrInside(r.target, dragged)) return d;  // cancel without a word
  } else {
    // Any other drop place is judged by the listed folder: the dragged folder itself, or a folder
    // holding it, is refused.
    if (SamePath(r.listed_folder, dragged)) return Refuse(std::string(browser_text::kSameFolder));
    if (IsSameOrInside(r.listed_folder, dragged)) return Refuse(std::string(browser_text::kIntoSubfolder));
  }
  // A folder dropped on its own parent would stay where it is: /m/a dragged onto /m gives ParentOf
  // "/m/", which canonicalises to "/m", so it is refused.
  if (SamePath(r.target, ParentOf(dragged))) return Refuse(std::string(browser_text::kSameFolder));
  d.refresh = WindowMessage::kRebuildTree;
  d.action = DropDecision::Action::kAsk;
  d.text = FormatMessage(browser_text::kFolderQuestion, {OpWord(d.op), LastComponent(dragged),
                                                         LastComponent(r.target.empty() ? "/" : r.target)});
  return d;
}

// The target must exist as a folder, links followed, while lstat on each dropped path does not
// follow links, so only real folders are checked for holding the target.
DropDecision DecideExternalDrop(const std::vector<std::string>& paths, const std::string& target,
                                bool on_tree, bool target_is_current, const SameVolumeTest& same_volume) {
  DropDecision d;
  if (paths.empty()) return d;
  struct stat st;
  if (target.empty() || ::stat(target.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    return Refuse(std::string(browser_text::kCopyFailed) + "\r\n" +
                  std::string(browser_text::kInvalidDirectory));
  }
  for (const std::string& p : paths) {
    struct stat ps;
    if (::lstat(p.c_str(), &ps) == 0 && S_ISDIR(ps.st_mode) && IsSameOrInside(target, p)) {
      return Refuse(std::string(browser_text::kIntoSubfolder));
    }
  }
  d.action = DropDecision::Action::kRun;
  d.target = target.back() == '/' ? target : target + "/";
  d.op = same_volume(target, paths.front()) ? FileOpKind::kMove : FileOpKind::kCopy;
  d.refresh = WindowMessage::kRelistTreeItem;
  // A refresh is needed when the drop was not on the tree, or when the tree target is the current
  // folder.
  d.refresh_needed = !on_tree || target_is_current;
  return d;
}

// The first moved folder that is or holds the listed folder decides; when none does, listed_folder
// is returned unchanged.
std::string FolderAfterMove(const std::string& listed_folder, const std::vector<DraggedItem>& moved,
                            const std::string& target) {
  std::string listed = Canonical(listed_folder);
  for (const DraggedItem& item : moved) {
    if (!item.folder) continue;
    std::string from = Canonical(item.path);
    if (!IsSameOrInside(listed, from)) continue;
    // Example: listed "/m/a/b" with "/m/a" moved to "/n" gives rest "/b" and the result "/n/a/b/".
    std::string rest = listed.substr(from.size());  // "" or "/sub/..."
    std::string base = target.back() == '/' ? target : target + "/";
    std::string moved_to = base + LastComponent(item.path) + rest;
    return moved_to.back() == '/' ? moved_to : moved_to + "/";
  }
  return listed_folder;
}

}  // namespace zef
