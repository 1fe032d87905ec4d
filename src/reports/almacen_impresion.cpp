/*
 * Turns the print choices into text settings and back, and builds the signature from the
 * professional's texts. Reader and writer share the keys and value spellings below, so changing
 * one makes what is already stored unreadable.
 */
#include "reports/almacen_impresion.h"

#include "database/ajustes.h"

namespace impresion
{

namespace
{

const QString kNombre = QStringLiteral("profesional.nombre");
const QString kMatricula = QStringLiteral("profesional.matricula");
const QString kConsultorio = QStringLiteral("profesional.consultorio");
const QString kPapel = QStringLiteral("impresion.papel");
const QString kKcalPorItem = QStringLiteral("semana.kcal_por_item");
const QString kTotalesPorComida = QStringLiteral("semana.totales_por_comida");

const QString kA4 = QStringLiteral("A4");
const QString kLegal = QStringLiteral("Legal");
const QString kSi = QStringLiteral("1");
const QString kNo = QStringLiteral("0");

} // namespace

Opciones leer(db::Conexion& con)
{
    Opciones o;
    if (!con.tieneColumna("ajustes", "clave"))
        return o;
    o.profesional = {ajustes::leer(con, kNombre), ajustes::leer(con, kMatricula),
                     ajustes::leer(con, kConsultorio)};
    o.papel = ajustes::leer(con, kPapel, kLegal) == kA4 ? Papel::A4 : Papel::Legal;
    // An unrecognised text falls to the default on either flag because the tests are opposite: "x"
    // differs from "0", so this one is true, and differs from "1", so the next is false.
    o.kcalPorItem = ajustes::leer(con, kKcalPorItem, kSi) != kNo;
    o.totalesPorComida = ajustes::leer(con, kTotalesPorComida, kNo) == kSi;
    return o;
}

void guardar(db::Conexion& con, const Opciones& o)
{
    db::Transaccion t(con);
    // simplified() also turns inner line breaks and runs of spaces into one space, so each text
    // stays on one line.
    ajustes::guardar(con, kNombre, o.profesional.nombre.simplified());
    ajustes::guardar(con, kMatricula, o.profesional.matricula.simplified());
    ajustes::guardar(con, kConsultorio, o.profesional.consultorio.simplified());
    ajustes::guardar(con, kPapel, o.papel == Papel::A4 ? kA4 : kLegal);
    ajustes::guardar(con, kKcalPorItem, o.kcalPorItem ? kSi : kNo);
    ajustes::guardar(con, kTotalesPorComida, o.totalesPorComida ? kSi : kNo);
    t.commit();
}

QString firma(const Profesional& p)
{
    // Blank parts are left out before joining, so no separator dangles: a name and a practice
    // without a registration give "Ana - Centro".
    QStringList partes;
    if (!p.nombre.trimmed().isEmpty())
        partes << p.nombre.trimmed();
    if (!p.matricula.trimmed().isEmpty())
        partes << QStringLiteral("Matrícula ") + p.matricula.trimmed();
    if (!p.consultorio.trimmed().isEmpty())
        partes << p.consultorio.trimmed();
    return partes.join(QStringLiteral(" - "));
}

} // namespace impresion
