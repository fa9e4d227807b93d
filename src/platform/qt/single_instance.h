// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>

class QLocalServer;

namespace zef {

// One running program per user and settings file: the first instance
// listens on a local socket named after `key`; a later instance connects,
// asks the first to bring its main window to the front, and ends.
class SingleInstance : public QObject {
  Q_OBJECT

 public:
  explicit SingleInstance(const QString& key, QObject* parent = nullptr);
  ~SingleInstance() override;

  // True when another instance answered and was asked to raise its window;
  // false when this instance is the first (it listens from now on).
  bool RaiseOther();

  // A key for the program `application` with settings file
  // `settings_file`: the user id and a hash of the file name keep users
  // and settings apart.
  static QString KeyFor(const QString& application, const QString& settings_file);

 signals:
  // Another instance asked for the main window.
  void RaiseRequested();

 private:
  void Accept();

  QString key_;
  QLocalServer* server_ = nullptr;
};

}  // namespace zef
