#pragma once

#include "database/conexion.h"
#include "patients/objetivos_paciente.h"
#include "patients/paciente.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

namespace db
{
class Query;
}

// Input a user typed that the store refuses, changing nothing: its text is the Spanish sentence
// a window shows as it is.
class DatoInvalido : public db::Error
{
public:
    explicit DatoInvalido(const QString& texto) : db::Error(texto.toStdString()) {}
};

// A diet of a patient, as the record lists them.
struct DietaDePaciente {
    qint32 id = 0;
    QString nombre;
    QDateTime fecha; // invalid when the stored text is not a date
};

// Every statement of the patients: the records (pacientes), their measurements
// (pac_mediciones), their hand-set targets (pac_objetivos) and the link of a diet to its patient
// (dietas.id_pac, 0 for none). A write of several statements is one transaction. Writes check
// their input first and throw DatoInvalido with the sentence to show, having changed nothing.
// `hoy` is the program's date (the window passes its clock's), which ages are computed against.
class AlmacenPacientes
{
public:
    explicit AlmacenPacientes(db::Conexion& conexion);

    // Every patient whose name holds every word of `filtro` (any order, accents and case
    // folded), by name: id_pac, pnom, sexo, nac (yyyy-MM-dd).
    void abrirLista(db::Query& q, const QString& filtro = {}) const;
    int contar() const;

    // The record; none when no patient has that identifier.
    std::optional<Paciente> cargar(qint32 id) const;
    // A patient's name as it is stored: on one line, blanks trimmed (the case as typed).
    static QString nombrePaciente(const QString& texto);
    // Writes a new record; returns the identifier the database gave it.
    qint32 insertar(const Paciente& p, const QDate& hoy);
    // Rewrites a saved record (p.id). Refused too when a measurement would precede the birth
    // date.
    void actualizar(const Paciente& p, const QDate& hoy);
    // The record, its measurements and its targets. Its diets stay, without a patient: a diet
    // is work that may serve again.
    void eliminar(qint32 id);

    // The measurements, oldest first (by date, then as entered).
    QList<Medicion> mediciones(qint32 idPaciente) const;
    // The latest one; none without measurements.
    std::optional<Medicion> ultimaMedicion(qint32 idPaciente) const;
    // Adds one; returns its identifier.
    qint32 agregarMedicion(qint32 idPaciente, const Medicion& m);
    // Rewrites a saved measurement (m.id) of the patient.
    void actualizarMedicion(qint32 idPaciente, const Medicion& m);
    void eliminarMedicion(qint32 idMedicion);

    // The targets set by hand, in table order.
    QList<ObjetivoEditado> objetivosEditados(qint32 idPaciente) const;
    // Replaces them all (an empty list: every target follows the record again).
    void guardarObjetivosEditados(qint32 idPaciente, const QList<ObjetivoEditado>& editados);
    // The patient's targets: derived from the record and the last weight on `hoy`, with the
    // hand-set ones applied. Throws db::Error when there is no such patient.
    ObjetivosPaciente objetivos(qint32 idPaciente, const QDate& hoy) const;
    // The same for a record already read (p.id) and the weight to use (kSinDato: none), which
    // reads only the hand-set targets: for a window that holds the record and its measurements.
    ObjetivosPaciente objetivos(const Paciente& p, double pesoKg, const QDate& hoy) const;

    // The targets a diet is judged against when it has a patient: that patient's; none for a
    // diet without one (it follows its own or the default targets, as the diets store reads them).
    std::optional<ObjetivosPaciente> objetivosDeDieta(qint32 idDieta, const QDate& hoy) const;

    // The patient's diets, newest first (those without a date last, by name).
    QList<DietaDePaciente> dietas(qint32 idPaciente) const;
    // The diet's patient; 0 for none (or no such diet).
    qint32 pacienteDeDieta(qint32 idDieta) const;
    // Links a diet to a patient, or with 0 leaves it without one.
    void asignarDieta(qint32 idDieta, qint32 idPaciente);
    // A new diet with the name, date and patient given, and the items and own targets of the
    // saved diet `idDieta`; returns its identifier. Throws db::Error when there is no such diet.
    qint32 copiarDieta(qint32 idDieta, const QString& nombre, const QDateTime& fecha,
                       qint32 idPaciente);

    // The diet list with its patient, by diet name: id_die, dnom, fec, id_pac, pnom (empty for
    // none). `idPaciente` none lists every diet, 0 the diets without patient, else that
    // patient's.
    void abrirDietas(db::Query& q, std::optional<qint32> idPaciente = std::nullopt) const;

private:
    void comprobarMedicion(qint32 idPaciente, const Medicion& m) const;
    void escribir(db::Query& q, const Paciente& p);
    void escribirMedicion(db::Query& q, const Medicion& m);

    db::Conexion& m_con;
};
