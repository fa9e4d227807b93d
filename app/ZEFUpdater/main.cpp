// SPDX-License-Identifier: GPL-3.0-or-later
// ZEFUpdater.exe: the updater the manager hands over to when it is started
// with an empty command line. It reads the hand-over text, fetches the
// version file from the lyrics service with a short time-out, says on
// standard error when another version is offered, and starts the manager
// again with a non-empty command line.
#include <QCoreApplication>
#include <QDir>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QRegularExpression>
#include <QUrl>
#include <cstdio>

#include "platform/profile_file.h"
#include "service/embedded_service.h"
#include "shell/updater_handover.h"

namespace {

constexpr int kTimeoutMs = 3000;

// The version the version file offers, empty when it names none.
QString OfferedVersion(const QByteArray& xml) {
  const QRegularExpression version(QStringLiteral("version=\"([^\"]*)\""));
  // The first attribute of that name belongs to the XML declaration.
  QRegularExpressionMatchIterator it = version.globalMatch(QString::fromUtf8(xml));
  QString last;
  while (it.hasNext()) last = it.next().captured(1);
  return last;
}

QString InstalledVersion(const QString& folder, const std::string& version_file) {
  auto file = zef::ProfileFile::Open((folder + "/").toStdString() + version_file);
  return file ? QString::fromStdString(file->GetString("VERSION", "Version", "")) : QString();
}

void CheckVersion(const zef::HandOver& handover, const QString& folder) {
  const QUrl url(QString::fromStdString(handover.version_url));
  if (zef::IsBuiltInServiceHost(url.host().toStdString())) return;  // no outside service to ask
  QNetworkAccessManager network;
  QNetworkRequest request(url);
  request.setTransferTimeout(kTimeoutMs);
  QNetworkReply* reply = network.get(request);
  QEventLoop loop;
  QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
  loop.exec();
  if (reply->error() != QNetworkReply::NoError) {
    std::fprintf(stderr, "ZEFUpdater: no version file from %s: %s\n", qPrintable(url.toString()),
                 qPrintable(reply->errorString()));
  } else {
    const QString offered = OfferedVersion(reply->readAll());
    const QString installed = InstalledVersion(folder, handover.version_file);
    if (!offered.isEmpty() && offered != installed) {
      std::fprintf(stderr, "ZEFUpdater: version %s is offered (installed: %s)\n", qPrintable(offered),
                   installed.isEmpty() ? "unknown" : qPrintable(installed));
    }
  }
  reply->deleteLater();
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const std::optional<zef::HandOver> handover =
      argc == 2 ? zef::ParseUpdaterParameter(argv[1]) : std::nullopt;
  if (!handover) {
    std::fprintf(stderr, "usage: ZEFUpdater.exe URL@@NAME##VERSIONFILE$$N (given by zef-manager)\n");
    return 2;
  }
  const QString folder = QCoreApplication::applicationDirPath();
  CheckVersion(*handover, folder);

  const QString manager = QDir(folder).filePath(QStringLiteral("zef-manager"));
  if (!QProcess::startDetached(manager, {QString::fromLatin1(zef::kRestartedByUpdater)}, folder)) {
    std::fprintf(stderr, "ZEFUpdater: cannot start %s\n", qPrintable(manager));
    return 1;
  }
  return 0;
}
