#include "app/instancia.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QSysInfo>
#include <QThread>

#include <unistd.h>

namespace app
{

namespace
{

const QByteArray kPeticion = "mostrar\n";
const QByteArray kRespuesta = "hecho\n";

// A copy that has just made its lock file writes its name into it a moment later, holding the
// file's system lock meanwhile: a file found empty is looked at again for this long before it is
// judged.
constexpr int kEsperaAlEscritor = 1000;
constexpr int kPausa = 50;

QString esteEquipo()
{
    return QSysInfo::machineHostName();
}

} // namespace

Candado::Candado(const QString& archivo) : m_candado(archivo)
{
    // Only a holder that is gone makes the lock stale: a copy left open for days still holds it.
    m_candado.setStaleLockTime(0);
}

Candado::Estado Candado::tomar()
{
    // Every round but a take-over waits a moment; the rounds are counted, so a file that keeps
    // changing under the program ends in a message instead of a wait without end.
    for (int esperado = 0; esperado <= kEsperaAlEscritor; esperado += kPausa) {
        // A lock whose file names a process of this computer that no longer runs (or is no longer
        // this program) is taken over here already.
        if (m_candado.tryLock(0))
            return Tomado;
        if (m_candado.error() != QLockFile::LockFailedError)
            return SinCandado;
        qint64 pid = 0;
        QString equipo;
        if (m_candado.getLockInfo(&pid, &equipo, nullptr)) {
            m_equipo = equipo;
            return equipo.isEmpty() || equipo == esteEquipo() ? EnUso : EnOtroEquipo;
        }
        // Gone meanwhile: its holder has just ended.
        if (!QFileInfo::exists(archivo()))
            continue;
        // The file names nobody: empty, cut short or not written by a lock at all. A live holder
        // keeps the file's system lock, which the removal needs, so only an abandoned file goes.
        if (m_candado.removeStaleLockFile())
            continue;
        if (!QFileInfo(archivo()).isReadable())
            return Indeciso;
        QThread::msleep(kPausa);
    }
    return Indeciso;
}

QString candadoDeLaBase(const QString& base)
{
    const QString real = QFileInfo(base).canonicalFilePath();
    if (real.isEmpty())
        return {};
    return QFileInfo(real).dir().filePath(QStringLiteral("orbel.lock"));
}

QString nombreDelCanal(const QString& carpeta)
{
    QString ruta = QFileInfo(carpeta).canonicalFilePath();
    if (ruta.isEmpty())
        ruta = QDir(carpeta).absolutePath();
    const QByteArray clave = QByteArray::number(quint64(::getuid())) + '\0' + ruta.toUtf8();
    return QStringLiteral("orbel-") +
           QString::fromLatin1(
               QCryptographicHash::hash(clave, QCryptographicHash::Sha256).toHex().left(32));
}

Anfitrion::Anfitrion(const QString& carpeta, std::function<void()> alLlamar, QObject* parent)
    : QObject(parent), m_nombre(nombreDelCanal(carpeta)), m_alLlamar(std::move(alLlamar)),
      m_servidor(new QLocalServer(this))
{
    // Only this user's processes may call.
    m_servidor->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_servidor, &QLocalServer::newConnection, this, &Anfitrion::atender);
}

bool Anfitrion::escuchar()
{
    if (m_servidor->listen(m_nombre))
        return true;
    // The channel of a copy that crashed: this copy holds the folder's lock, so no other one
    // listens there.
    QLocalServer::removeServer(m_nombre);
    return m_servidor->listen(m_nombre);
}

void Anfitrion::atender()
{
    while (QLocalSocket* llamada = m_servidor->nextPendingConnection()) {
        connect(llamada, &QLocalSocket::disconnected, llamada, &QObject::deleteLater);
        connect(llamada, &QLocalSocket::readyRead, this, [this, llamada] {
            if (!llamada->canReadLine())
                return;
            if (llamada->readLine() == kPeticion) {
                m_alLlamar();
                llamada->write(kRespuesta);
            }
            llamada->disconnectFromServer();
        });
    }
}

bool pedirQueSeMuestre(const QString& carpeta, int esperaMs)
{
    QLocalSocket canal;
    canal.connectToServer(nombreDelCanal(carpeta));
    if (!canal.waitForConnected(esperaMs))
        return false;
    canal.write(kPeticion);
    if (!canal.waitForBytesWritten(esperaMs))
        return false;
    while (!canal.canReadLine()) {
        if (!canal.waitForReadyRead(esperaMs))
            return false;
    }
    return canal.readLine() == kRespuesta;
}

} // namespace app
