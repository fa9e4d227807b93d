// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/single_instance.h"

#include <unistd.h>

#include <QCryptographicHash>
#include <QLocalServer>
#include <QLocalSocket>

namespace zef {

namespace {

constexpr QByteArrayView kRaise = "raise\n";
constexpr int kWaitMs = 1000;

}  // namespace

SingleInstance::SingleInstance(const QString& key, QObject* parent) : QObject(parent), key_(key) {}

// Closing stops listening and frees the socket name for the next instance.
SingleInstance::~SingleInstance() {
  if (server_) server_->close();
}

QString SingleInstance::KeyFor(const QString& application, const QString& settings_file) {
  const QByteArray hash =
      QCryptographicHash::hash(settings_file.toUtf8(), QCryptographicHash::Sha1).toHex().left(12);
  return application + "-" + QString::number(::getuid()) + "-" + QString::fromLatin1(hash);
}

bool SingleInstance::RaiseOther() {
  {
    // The inner scope destroys the client socket before this instance starts its own server.
    QLocalSocket socket;
    socket.connectToServer(key_);
    // A connection within one second means another instance is running, and it is sent the raise
    // line.
    if (socket.waitForConnected(kWaitMs)) {
      socket.write(kRaise.data(), kRaise.size());
      socket.waitForBytesWritten(kWaitMs);
      socket.disconnectFromServer();
      return true;
    }
  }
  server_ = new QLocalServer(this);
  // UserAccessOption restricts the socket to the same user.
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  if (!server_->listen(key_)) {
    // A socket file left by an instance that ended without closing it.
    QLocalServer::removeServer(key_);
    server_->listen(key_);
  }
  connect(server_, &QLocalServer::newConnection, this, &SingleInstance::Accept);
  return false;
}

void SingleInstance::Accept() {
  // Takes every waiting connection, since one signal may stand for several.
  while (QLocalSocket* socket = server_->nextPendingConnection()) {
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
      // Each chunk read that contains "raise" emits the signal.
      if (socket->readAll().contains("raise")) emit RaiseRequested();
    });
    // A socket deletes itself once the other instance disconnects.
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
  }
}

}  // namespace zef
