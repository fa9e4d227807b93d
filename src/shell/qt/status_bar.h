// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QWidget>
#include <array>

namespace zef {

// The main window's three-part status bar (control 2009), drawn from the
// skin. The window places it and sets the right edges of its parts; the
// mouse passes through it to the window (whose size grip lies beneath).
class StatusBar : public QWidget {
 public:
  explicit StatusBar(QWidget* parent);

  void SetPartEdges(const std::array<int, 3>& edges);
  void SetText(int part, const QString& text);
  QString Text(int part) const;
  void Clear();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::array<int, 3> edges_{};
  std::array<QString, 3> texts_;
};

}  // namespace zef
