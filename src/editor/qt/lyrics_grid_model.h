// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractTableModel>

#include "editor/sync_rows.h"

namespace zef {

// The sync editor's rows as a table for the grid: column 0 the row's synced
// mark, column 1 its time ("Position"), column 2 its lyric ("Lyrics").
// Typing goes through setData; every other change goes through the rows,
// which tell the model.
class LyricsGridModel : public QAbstractTableModel, private SyncRowsObserver {
  Q_OBJECT

 public:
  enum Column { kMarkColumn = 0, kTimeColumn = 1, kLyricColumn = 2 };
  // Whether the row is synced (column 0, a bool).
  static constexpr int kSyncedRole = Qt::UserRole + 1;

  explicit LyricsGridModel(SyncRows& rows, QObject* parent = nullptr);
  ~LyricsGridModel() override;

  SyncRows& Rows() { return rows_; }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  // Column 0 is never edited, and an empty time cell opens no editor.
  Qt::ItemFlags flags(const QModelIndex& index) const override;

 signals:
  // Typed text held characters the ANSI code page does not have; they were
  // stored as "?".
  void charactersLost();

 private:
  void BeforeReset() override;
  void AfterReset() override;
  void BeforeInsert(int at, int count) override;
  void AfterInsert() override;
  void BeforeRemove(int first, int last) override;
  void AfterRemove() override;
  void Changed(int first, int last) override;

  SyncRows& rows_;
};

}  // namespace zef
