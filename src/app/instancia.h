#pragma once

#include <QLockFile>
#include <QObject>
#include <QString>
#include <functional>

class QLocalServer;

// One copy of the program at a time on a program folder and on a database file, and what a later
// launch does when a copy already runs there: it asks that copy to come to the front and ends.
namespace app
{

// A lock file held while the program runs. A holder that is gone is recognised and its lock taken
// over; what cannot be told apart from a live holder is left in place and named to the user.
class Candado
{
public:
    enum Estado {
        Tomado,       // this copy holds it now
        EnUso,        // a live copy on this computer holds it
        EnOtroEquipo, // the file names a copy on another computer, which cannot be asked here
        Indeciso,     // a file that names no holder, and cannot be judged or removed
        SinCandado,   // it cannot be made at all (a folder that cannot be written)
    };

    explicit Candado(const QString& archivo);
    Estado tomar();
    QString archivo() const { return m_candado.fileName(); }
    // The computer named in the file, when it names one.
    QString equipo() const { return m_equipo; }

private:
    QLockFile m_candado;
    QString m_equipo;
};

// The lock of a database file itself, in the folder where the file really is (links followed):
// two program folders that share one file through a link share this lock. It is the folder's own
// lock when the file is that folder's. Empty while the file does not exist.
QString candadoDeLaBase(const QString& base);

// The name of the local channel a copy running on `carpeta` listens on: from the folder's
// canonical path and the user's id, so two folders or two users never reach each other's copy.
QString nombreDelCanal(const QString& carpeta);

// The running copy's side: listens on the folder's channel and, when a later launch calls, runs
// `alLlamar` (which brings the main window to the front) and answers.
class Anfitrion : public QObject
{
    Q_OBJECT
public:
    Anfitrion(const QString& carpeta, std::function<void()> alLlamar, QObject* parent = nullptr);
    // False when the channel could not be opened: the program runs on, and a later launch says
    // that ORBEL is already open instead of handing over.
    bool escuchar();

private:
    void atender();

    QString m_nombre;
    std::function<void()> m_alLlamar;
    QLocalServer* m_servidor;
};

// A later launch's side: asks the copy running on `carpeta` to come to the front. True when it
// answered within `esperaMs`. Blocks the calling thread meanwhile.
bool pedirQueSeMuestre(const QString& carpeta, int esperaMs = 1000);

} // namespace app
