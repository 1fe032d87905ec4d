#include "database/huella.h"

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QSaveFile>
#include <algorithm>
#include <optional>

#include <sys/stat.h>

namespace db
{

namespace
{

// How old the file's last change must be to be remembered. The file system stamps its changes
// with a clock that moves in ticks of a few milliseconds; past this, any later write carries a
// later stamp.
constexpr qint64 kAntiguedadMinimaNs = 200'000'000;

// Where SQLite keeps the count of write transactions in the file's header.
constexpr qint64 kContadorDeCambios = 24;

qint64 nanosegundos(const timespec& t)
{
    return qint64(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

struct Huella {
    quint64 dispositivo;
    quint64 nodo;
    qint64 tamano;
    qint64 modificado; // ns
    qint64 cambiado;   // ns: the inode's change, which no program can set back
    QByteArray contador;

    QByteArray texto() const
    {
        return QByteArray::number(dispositivo) + ' ' + QByteArray::number(nodo) + ' ' +
               QByteArray::number(tamano) + ' ' + QByteArray::number(modificado) + ' ' +
               QByteArray::number(cambiado) + ' ' + contador.toHex() + '\n';
    }
};

std::optional<Huella> huellaDe(const QString& path)
{
    struct stat s {
    };
    if (::stat(QFile::encodeName(path).constData(), &s) != 0)
        return std::nullopt;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly) || !f.seek(kContadorDeCambios))
        return std::nullopt;
    const QByteArray contador = f.read(4);
    if (contador.size() != 4)
        return std::nullopt;
    return Huella{quint64(s.st_dev),       quint64(s.st_ino),       qint64(s.st_size),
                  nanosegundos(s.st_mtim), nanosegundos(s.st_ctim), contador};
}

} // namespace

std::optional<Identidad> identidadDe(const QString& path)
{
    struct stat s {
    };
    if (::stat(QFile::encodeName(path).constData(), &s) != 0)
        return std::nullopt;
    return Identidad{quint64(s.st_dev), quint64(s.st_ino)};
}

QString archivoDeHuella(const QString& path)
{
    return path + QStringLiteral("-comprobada");
}

bool comoLoDejoElPrograma(const QString& path)
{
    const std::optional<Huella> huella = huellaDe(path);
    if (!huella)
        return false;
    QFile recordada(archivoDeHuella(path));
    if (!recordada.open(QIODevice::ReadOnly))
        return false;
    return recordada.read(256) == huella->texto();
}

void recordarComoLoDejo(const QString& path, const Identidad& cerrado)
{
    const std::optional<Huella> huella = huellaDe(path);
    if (!huella || Identidad{huella->dispositivo, huella->nodo} != cerrado)
        return;
    const qint64 ahora = QDateTime::currentMSecsSinceEpoch() * 1'000'000;
    if (ahora - std::max(huella->modificado, huella->cambiado) < kAntiguedadMinimaNs)
        return;
    // Only a saving for the next start: a folder that does not take it leaves the whole check to
    // be made then, as for any file.
    QSaveFile recordada(archivoDeHuella(path));
    if (recordada.open(QIODevice::WriteOnly) && recordada.write(huella->texto()) >= 0)
        recordada.commit();
}

} // namespace db
