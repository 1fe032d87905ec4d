/*
 * Reads and writes the patients, their measurements, their edited targets and the link between
 * patients and diets, all through one connection that it refers to but does not own. Data is
 * checked before it is written: a rule that is broken throws DatoInvalido, and a patient or diet
 * that is needed but no longer there throws db::Error. Writes that take several steps run inside a
 * transaction, with the commit as the last one. The daily targets are not stored whole: they are
 * derived from the patient, the latest weight and the targets edited by hand. In a diet, a patient
 * id of 0 means that it has no patient.
 */
#include "patients/almacen_pacientes.h"

#include "base/texto.h"
#include "database/query.h"
#include "diets/almacen_dietas.h"

#include <algorithm>

namespace
{

// Year first and with fixed digits, so the order of the texts is the order of the dates. The ORDER
// BY fec and min(fec) below depend on it.
const QString kFormatoFecha = QStringLiteral("yyyy-MM-dd");

// Lets one query object run several statements in turn. The parameters belong to the new
// statement, so they are set after this call.
void preparar(db::Query& q, const QString& sql)
{
    q.close();
    q.setSQL(sql);
}

// SQLite keeps this id per connection and replaces it at the next insert, so it must be read right
// after the insert in question. The call also replaces the statement held by q.
qint32 ultimoId(db::Query& q)
{
    preparar(q, QStringLiteral("SELECT last_insert_rowid()"));
    q.open();
    return q.value(0, 0).toInt();
}

// The checks return an empty text for valid data; any other text becomes the message of the
// exception.
void exigir(const QString& error)
{
    if (!error.isEmpty())
        throw DatoInvalido(error);
}

// The positions follow kColumnasMedicion, so both must change together. Waist and fat use asValor,
// the counterpart of paramValor in escribirMedicion, and not a plain number like the weight.
Medicion leerMedicion(const db::Query& q, int fila)
{
    Medicion m;
    m.id = q.value(fila, 0).toInt();
    m.fecha = QDate::fromString(q.value(fila, 1).toString(), kFormatoFecha);
    m.pesoKg = q.value(fila, 2).toDouble();
    m.cinturaCm = db::Field(q.value(fila, 3)).asValor();
    m.grasaPct = db::Field(q.value(fila, 4)).asValor();
    return m;
}

const QString kColumnasMedicion = QStringLiteral("id_pm,fec,peso,cintura,grasa");
// The id settles the order of measurements on the same day. ultimaMedicion sorts by the same two
// columns the other way round, so it finds the row that ends this list.
const QString kOrdenMediciones = QStringLiteral(" ORDER BY fec ASC, id_pm ASC");

// The columns of a table but those given, as a copy of its rows lists them: a column another
// version adds is copied too.
QStringList columnasDe(db::Conexion& con, const QString& tabla, const QStringList& salvo)
{
    db::Query q(con);
    preparar(q, QStringLiteral("SELECT name FROM pragma_table_info(:T)"));
    q.paramString(QStringLiteral("T"), tabla);
    q.open();
    QStringList columnas;
    for (int r = 0; r < q.recordCount(); ++r) {
        const QString c = q.value(r, 0).toString();
        if (!salvo.contains(c))
            columnas << c;
    }
    return columnas;
}

} // namespace

AlmacenPacientes::AlmacenPacientes(db::Conexion& conexion) : m_con(conexion) {}

// The rows stay open in the caller's query. Patients with the same name are ordered by id, which
// keeps the list stable from one opening to the next.
void AlmacenPacientes::abrirLista(db::Query& q, const QString& filtro) const
{
    preparar(q, QStringLiteral("SELECT id_pac,pnom,sexo,nac FROM pacientes WHERE "
                               "coincide(pnom,:PAL) ORDER BY pnom ASC, id_pac ASC"));
    q.paramString(QStringLiteral("PAL"), filtro);
    q.open();
}

int AlmacenPacientes::contar() const
{
    db::Query q(m_con);
    preparar(q, QStringLiteral("SELECT count(*) FROM pacientes"));
    q.open();
    return q.value(0, 0).toInt();
}

// Gives no value when the id has no row, which callers must tell apart from an error. The numbers
// passed to campo are positions in the SELECT, so a column added in the middle moves all those
// after it.
std::optional<Paciente> AlmacenPacientes::cargar(qint32 id) const
{
    db::Query q(m_con);
    preparar(q, QStringLiteral("SELECT pnom,sexo,nac,talla,contacto,patologias,alergias,"
                               "intolerancias,preferencias,actividad,meta,ritmo,ecuacion,"
                               "prot_modo,prot_gkg,pct_ch,pct_gto,pct_pro FROM pacientes "
                               "WHERE id_pac=:ID"));
    q.paramInteger(QStringLiteral("ID"), id);
    q.open();
    if (q.isEmpty())
        return std::nullopt;
    auto campo = [&q](int c) { return q.value(0, c); };
    Paciente p;
    p.id = id;
    p.nombre = campo(0).toString();
    // Any stored value other than the one for Hombre reads as Mujer.
    p.sexo = campo(1).toInt() == int(Sexo::Hombre) ? Sexo::Hombre : Sexo::Mujer;
    p.nacimiento = QDate::fromString(campo(2).toString(), kFormatoFecha);
    p.tallaCm = campo(3).toDouble();
    p.contacto = campo(4).toString();
    p.patologias = campo(5).toString();
    p.alergias = campo(6).toString();
    p.intolerancias = campo(7).toString();
    p.preferencias = campo(8).toString();
    p.actividad = campo(9).toDouble();
    // The cast does no check of its own, so the number is first forced into 0 to 2: a stored 7 is
    // read as 2 and a -1 as 0. The equation below is treated the same way.
    p.meta = static_cast<MetaPeso>(std::clamp(campo(10).toInt(), 0, 2));
    p.kgPorSemana = campo(11).toDouble();
    p.ecuacion = static_cast<Ecuacion>(std::clamp(campo(12).toInt(), 0, 2));
    p.modoProteina = campo(13).toInt() == 1 ? ModoProteina::PorEnergia : ModoProteina::PorPeso;
    p.proteinaGPorKg = campo(14).toDouble();
    p.pctCarbohidratos = campo(15).toDouble();
    p.pctGrasas = campo(16).toDouble();
    p.pctProteinas = campo(17).toDouble();
    return p;
}

QString AlmacenPacientes::nombrePaciente(const QString& texto)
{
    return texto::recortar(texto::unaLinea(texto));
}

// Binds the patient's fields and runs the statement. It expects q to hold an INSERT or UPDATE with
// these parameter names; the UPDATE also has :ID, which the caller must bind first.
void AlmacenPacientes::escribir(db::Query& q, const Paciente& p)
{
    q.paramString(QStringLiteral("NOM"), nombrePaciente(p.nombre));
    q.paramInteger(QStringLiteral("SEX"), int(p.sexo));
    q.paramString(QStringLiteral("NAC"), p.nacimiento.toString(kFormatoFecha));
    q.paramFloat(QStringLiteral("TAL"), p.tallaCm);
    q.paramString(QStringLiteral("CON"), p.contacto);
    q.paramString(QStringLiteral("PAT"), p.patologias);
    q.paramString(QStringLiteral("ALE"), p.alergias);
    q.paramString(QStringLiteral("INT"), p.intolerancias);
    q.paramString(QStringLiteral("PRE"), p.preferencias);
    q.paramFloat(QStringLiteral("ACT"), p.actividad);
    q.paramInteger(QStringLiteral("MET"), int(p.meta));
    // A pace means nothing when the weight is to be kept, so 0 is stored then: 0.5 kg a week saved
    // with Mantener reads back as 0.
    q.paramFloat(QStringLiteral("RIT"), p.meta == MetaPeso::Mantener ? 0 : p.kgPorSemana);
    q.paramInteger(QStringLiteral("ECU"), int(p.ecuacion));
    q.paramInteger(QStringLiteral("PMO"), int(p.modoProteina));
    q.paramFloat(QStringLiteral("PGK"), p.proteinaGPorKg);
    q.paramFloat(QStringLiteral("PCH"), p.pctCarbohidratos);
    q.paramFloat(QStringLiteral("PGT"), p.pctGrasas);
    q.paramFloat(QStringLiteral("PPR"), p.pctProteinas);
    q.execSQL();
}

qint32 AlmacenPacientes::insertar(const Paciente& p, const QDate& hoy)
{
    exigir(errorPaciente(p, hoy));
    db::Transaccion t(m_con);
    db::Query q(m_con);
    preparar(q, QStringLiteral("INSERT INTO pacientes(pnom,sexo,nac,talla,contacto,patologias,"
                               "alergias,intolerancias,preferencias,actividad,meta,ritmo,"
                               "ecuacion,prot_modo,prot_gkg,pct_ch,pct_gto,pct_pro) VALUES("
                               ":NOM,:SEX,:NAC,:TAL,:CON,:PAT,:ALE,:INT,:PRE,:ACT,:MET,:RIT,"
                               ":ECU,:PMO,:PGK,:PCH,:PGT,:PPR)"));
    escribir(q, p);
    // Read before the commit and before any other insert on this connection.
    const qint32 id = ultimoId(q);
    t.commit();
    return id;
}

void AlmacenPacientes::actualizar(const Paciente& p, const QDate& hoy)
{
    exigir(errorPaciente(p, hoy));
    db::Transaccion t(m_con);
    db::Query q(m_con);
    // A measurement is checked against the birth date when it is saved, but a later change of that
    // date could break the rule afterwards. The earliest one is enough to check them all.
    preparar(q, QStringLiteral("SELECT min(fec) FROM pac_mediciones WHERE id_pac=:ID"));
    q.paramInteger(QStringLiteral("ID"), p.id);
    q.open();
    // With no measurements, min still returns one row, holding NULL. That gives an invalid date
    // and the check is skipped.
    const QDate primera = QDate::fromString(q.value(0, 0).toString(), kFormatoFecha);
    // With a first measurement on 12/03/2024, a birth date of 13/03/2024 is refused and one of
    // 12/03/2024 is accepted.
    if (primera.isValid() && primera < p.nacimiento)
        throw DatoInvalido(QStringLiteral("Hay mediciones anteriores a esa fecha de nacimiento "
                                          "(la primera, del %1).")
                               .arg(primera.toString(QStringLiteral("dd/MM/yyyy"))));
    preparar(q, QStringLiteral("UPDATE pacientes SET pnom=:NOM,sexo=:SEX,nac=:NAC,talla=:TAL,"
                               "contacto=:CON,patologias=:PAT,alergias=:ALE,intolerancias=:INT,"
                               "preferencias=:PRE,actividad=:ACT,meta=:MET,ritmo=:RIT,"
                               "ecuacion=:ECU,prot_modo=:PMO,prot_gkg=:PGK,pct_ch=:PCH,"
                               "pct_gto=:PGT,pct_pro=:PPR WHERE id_pac=:ID"));
    q.paramInteger(QStringLiteral("ID"), p.id);
    escribir(q, p);
    t.commit();
}

void AlmacenPacientes::eliminar(qint32 id)
{
    db::Transaccion t(m_con);
    db::Query q(m_con);
    // The diets are kept and only lose their patient. The rows that refer to the patient are dealt
    // with before the patient's own row, so no step leaves them pointing to one already deleted.
    for (const QString& sql : {QStringLiteral("UPDATE dietas SET id_pac=0 WHERE id_pac=:ID"),
                               QStringLiteral("DELETE FROM pac_objetivos WHERE id_pac=:ID"),
                               QStringLiteral("DELETE FROM pac_mediciones WHERE id_pac=:ID"),
                               QStringLiteral("DELETE FROM pacientes WHERE id_pac=:ID")}) {
        preparar(q, sql);
        q.paramInteger(QStringLiteral("ID"), id);
        q.execSQL();
    }
    t.commit();
}

QList<Medicion> AlmacenPacientes::mediciones(qint32 idPaciente) const
{
    db::Query q(m_con);
    preparar(
        q, QStringLiteral("SELECT %1 FROM pac_mediciones WHERE id_pac=:ID").arg(kColumnasMedicion) +
               kOrdenMediciones);
    q.paramInteger(QStringLiteral("ID"), idPaciente);
    q.open();
    QList<Medicion> lista;
    lista.reserve(q.recordCount());
    for (int r = 0; r < q.recordCount(); ++r)
        lista << leerMedicion(q, r);
    return lista;
}

// Gives no value for a patient without measurements.
std::optional<Medicion> AlmacenPacientes::ultimaMedicion(qint32 idPaciente) const
{
    db::Query q(m_con);
    preparar(q, QStringLiteral("SELECT %1 FROM pac_mediciones WHERE id_pac=:ID "
                               "ORDER BY fec DESC, id_pm DESC LIMIT 1")
                    .arg(kColumnasMedicion));
    q.paramInteger(QStringLiteral("ID"), idPaciente);
    q.open();
    if (q.isEmpty())
        return std::nullopt;
    return leerMedicion(q, 0);
}

// Loads the patient because the rules for a measurement need the birth date. Both callers run it
// inside their transaction, so the check and the write go together.
void AlmacenPacientes::comprobarMedicion(qint32 idPaciente, const Medicion& m) const
{
    const std::optional<Paciente> p = cargar(idPaciente);
    if (!p)
        throw db::Error(QStringLiteral("El paciente %1 ya no está en la Base de Datos.")
                            .arg(idPaciente)
                            .toStdString());
    exigir(errorMedicion(m, p->nacimiento));
}

// Binds the values and runs the statement; the ids must already be bound, as they differ between
// the INSERT and the UPDATE.
void AlmacenPacientes::escribirMedicion(db::Query& q, const Medicion& m)
{
    q.paramString(QStringLiteral("FEC"), m.fecha.toString(kFormatoFecha));
    q.paramFloat(QStringLiteral("PES"), m.pesoKg);
    q.paramValor(QStringLiteral("CIN"), m.cinturaCm);
    q.paramValor(QStringLiteral("GRA"), m.grasaPct);
    q.execSQL();
}

qint32 AlmacenPacientes::agregarMedicion(qint32 idPaciente, const Medicion& m)
{
    db::Transaccion t(m_con);
    comprobarMedicion(idPaciente, m);
    db::Query q(m_con);
    preparar(q, QStringLiteral("INSERT INTO pac_mediciones(id_pac,fec,peso,cintura,grasa) "
                               "VALUES(:ID,:FEC,:PES,:CIN,:GRA)"));
    q.paramInteger(QStringLiteral("ID"), idPaciente);
    escribirMedicion(q, m);
    const qint32 id = ultimoId(q);
    t.commit();
    return id;
}

void AlmacenPacientes::actualizarMedicion(qint32 idPaciente, const Medicion& m)
{
    db::Transaccion t(m_con);
    comprobarMedicion(idPaciente, m);
    db::Query q(m_con);
    // The patient is part of the condition, so an id that belongs to someone else's measurement
    // changes no row.
    preparar(q, QStringLiteral("UPDATE pac_mediciones SET fec=:FEC,peso=:PES,cintura=:CIN,"
                               "grasa=:GRA WHERE id_pm=:IM AND id_pac=:ID"));
    q.paramInteger(QStringLiteral("IM"), m.id);
    q.paramInteger(QStringLiteral("ID"), idPaciente);
    escribirMedicion(q, m);
    t.commit();
}

// A single statement is complete or has no effect by itself, so it opens no transaction.
void AlmacenPacientes::eliminarMedicion(qint32 idMedicion)
{
    db::Query q(m_con);
    preparar(q, QStringLiteral("DELETE FROM pac_mediciones WHERE id_pm=:IM"));
    q.paramInteger(QStringLiteral("IM"), idMedicion);
    q.execSQL();
}

QList<ObjetivoEditado> AlmacenPacientes::objetivosEditados(qint32 idPaciente) const
{
    db::Query q(m_con);
    preparar(q, QStringLiteral("SELECT nutriente,valor,tipo FROM pac_objetivos WHERE id_pac=:ID"));
    q.paramInteger(QStringLiteral("ID"), idPaciente);
    q.open();
    QList<ObjetivoEditado> lista;
    for (int r = 0; r < q.recordCount(); ++r) {
        // A row of a nutrient this version does not know is kept in the file, unused.
        const std::optional<Nutriente> n = nutrientePorColumna(q.value(r, 0).toString());
        if (!n)
            continue;
        // The type is limited to 0 to 2 before the cast, as in cargar.
        lista << ObjetivoEditado{
            *n, q.value(r, 1).toDouble(),
            static_cast<TipoObjetivo>(std::clamp(q.value(r, 2).toInt(), 0, 2))};
    }
    // The query sets no order, so the list is put in that of the Nutriente values.
    std::sort(lista.begin(), lista.end(), [](const ObjetivoEditado& a, const ObjetivoEditado& b) {
        return a.nutriente < b.nutriente;
    });
    return lista;
}

// Replaces the patient's whole set and does not merge: a target left out of the list is gone
// afterwards, and an empty list removes them all.
void AlmacenPacientes::guardarObjetivosEditados(qint32 idPaciente,
                                                const QList<ObjetivoEditado>& editados)
{
    for (const ObjetivoEditado& e : editados) {
        // Written as a negation so that NaN is refused too, since any comparison with it is false.
        // The whole list is checked before the first deletion, so a refused one leaves the stored
        // targets as they were.
        if (!(e.valor >= 0))
            throw DatoInvalido(QStringLiteral("El objetivo de %1 no puede ser negativo.")
                                   .arg(datosDe(e.nutriente).nombre));
    }
    db::Transaccion t(m_con);
    db::Query q(m_con);
    preparar(q, QStringLiteral("DELETE FROM pac_objetivos WHERE id_pac=:ID"));
    q.paramInteger(QStringLiteral("ID"), idPaciente);
    q.execSQL();
    // A row that clashes with an earlier one under a unique key of the table takes its place,
    // where a plain INSERT would fail.
    preparar(q, QStringLiteral("INSERT OR REPLACE INTO pac_objetivos(id_pac,nutriente,valor,tipo) "
                               "VALUES(:ID,:NUT,:VAL,:TIP)"));
    for (const ObjetivoEditado& e : editados) {
        q.paramInteger(QStringLiteral("ID"), idPaciente);
        q.paramString(QStringLiteral("NUT"), datosDe(e.nutriente).columnaAlimento);
        q.paramFloat(QStringLiteral("VAL"), e.valor);
        q.paramInteger(QStringLiteral("TIP"), int(e.tipo));
        q.execSQL();
    }
    t.commit();
}

ObjetivosPaciente AlmacenPacientes::objetivos(qint32 idPaciente, const QDate& hoy) const
{
    const std::optional<Paciente> p = cargar(idPaciente);
    if (!p)
        throw db::Error(QStringLiteral("El paciente %1 ya no está en la Base de Datos.")
                            .arg(idPaciente)
                            .toStdString());
    const std::optional<Medicion> ultima = ultimaMedicion(idPaciente);
    // Without measurements there is no weight, and kSinDato is passed on to derivarObjetivos in
    // its place.
    return objetivos(*p, ultima ? ultima->pesoKg : kSinDato, hoy);
}

// Takes the patient and the weight from the caller, so targets can be worked out for values not
// saved yet. The edited targets still come from the database, by p.id.
ObjetivosPaciente AlmacenPacientes::objetivos(const Paciente& p, double pesoKg,
                                              const QDate& hoy) const
{
    return derivarObjetivos(p, pesoKg, hoy, objetivosEditados(p.id));
}

// Gives no value both for a diet without a patient and for a diet that does not exist. A diet
// linked to a patient who is gone throws, through objetivos.
std::optional<ObjetivosPaciente> AlmacenPacientes::objetivosDeDieta(qint32 idDieta,
                                                                    const QDate& hoy) const
{
    const qint32 id = pacienteDeDieta(idDieta);
    if (id == 0)
        return std::nullopt;
    return objetivos(id, hoy);
}

QList<DietaDePaciente> AlmacenPacientes::dietas(qint32 idPaciente) const
{
    db::Query q(m_con);
    // The first sort key is 0 for a dated diet and 1 for one with a NULL or empty date, so the
    // undated ones go last. Within the dated ones, the newest comes first.
    preparar(q, QStringLiteral("SELECT id_die,dnom,fec FROM dietas WHERE id_pac=:ID "
                               "ORDER BY fec IS NULL OR fec='', fec DESC, dnom ASC, id_die ASC"));
    q.paramInteger(QStringLiteral("ID"), idPaciente);
    q.open();
    QList<DietaDePaciente> lista;
    // A diet without a date gets an invalid QDateTime.
    for (int r = 0; r < q.recordCount(); ++r)
        lista << DietaDePaciente{
            q.value(r, 0).toInt(), q.value(r, 1).toString(),
            QDateTime::fromString(q.value(r, 2).toString(), QStringLiteral("yyyy-MM-dd HH:mm:ss"))};
    return lista;
}

// Returns 0 in two cases that the caller cannot tell apart: the diet has no patient, or there is
// no such diet.
qint32 AlmacenPacientes::pacienteDeDieta(qint32 idDieta) const
{
    db::Query q(m_con);
    preparar(q, QStringLiteral("SELECT id_pac FROM dietas WHERE id_die=:ID"));
    q.paramInteger(QStringLiteral("ID"), idDieta);
    q.open();
    return q.isEmpty() ? 0 : q.value(0, 0).toInt();
}

void AlmacenPacientes::asignarDieta(qint32 idDieta, qint32 idPaciente)
{
    db::Transaccion t(m_con);
    db::Query q(m_con);
    // An id of 0 takes the patient off the diet and needs no check. Any other must exist, or the
    // diet would point to nobody.
    if (idPaciente != 0) {
        preparar(q, QStringLiteral("SELECT count(*) FROM pacientes WHERE id_pac=:ID"));
        q.paramInteger(QStringLiteral("ID"), idPaciente);
        q.open();
        if (q.value(0, 0).toInt() == 0)
            throw db::Error(QStringLiteral("El paciente %1 ya no está en la Base de Datos.")
                                .arg(idPaciente)
                                .toStdString());
    }
    preparar(q, QStringLiteral("UPDATE dietas SET id_pac=:IP WHERE id_die=:ID"));
    q.paramInteger(QStringLiteral("IP"), idPaciente);
    q.paramInteger(QStringLiteral("ID"), idDieta);
    q.execSQL();
    t.commit();
}

// Creates a diet with the given name, date and patient, and fills it with the items and targets of
// another. The original is only read.
qint32 AlmacenPacientes::copiarDieta(qint32 idDieta, const QString& nombre, const QDateTime& fecha,
                                     qint32 idPaciente)
{
    db::Transaccion t(m_con);
    db::Query q(m_con);
    // Without this check a diet already deleted would give a new and empty one, because copying no
    // rows is not an error in SQL.
    preparar(q, QStringLiteral("SELECT count(*) FROM dietas WHERE id_die=:ID"));
    q.paramInteger(QStringLiteral("ID"), idDieta);
    q.open();
    if (q.value(0, 0).toInt() == 0)
        throw db::Error(QStringLiteral("La Dieta %1 ya no está en la Base de Datos.")
                            .arg(idDieta)
                            .toStdString());
    preparar(q, QStringLiteral("INSERT INTO dietas(dnom,fec,id_pac) VALUES(:NOM,:FEC,:IP)"));
    q.paramString(QStringLiteral("NOM"), AlmacenDietas::nombreDieta(nombre));
    q.paramDateTime(QStringLiteral("FEC"), fecha);
    q.paramInteger(QStringLiteral("IP"), idPaciente);
    q.execSQL();
    // Must be read before the loop, whose inserts change the last id of the connection.
    const qint32 nueva = ultimoId(q);
    // Every column of the items and the targets is copied, whichever version added it.
    for (const QString& tabla : {QStringLiteral("die_detalle"), QStringLiteral("objetivos")}) {
        // id_die is left out of the list because the copy gets the new one. With other columns a
        // and b, the statement becomes INSERT INTO t(id_die,a,b) SELECT :NUEVA,a,b FROM t.
        const QString columnas = columnasDe(m_con, tabla, {QStringLiteral("id_die")}).join(',');
        // Names of tables and columns cannot be bound as parameters, so they are written into the
        // text, and they come from this code and the schema. Sorting by rowid inserts the copies
        // in the order of the originals.
        preparar(q, QStringLiteral("INSERT INTO %1(id_die,%2) SELECT :NUEVA,%2 FROM %1 "
                                   "WHERE id_die=:ID ORDER BY rowid")
                        .arg(tabla, columnas));
        q.paramInteger(QStringLiteral("NUEVA"), nueva);
        q.paramInteger(QStringLiteral("ID"), idDieta);
        q.execSQL();
    }
    t.commit();
    return nueva;
}

// Without an id it lists every diet; with 0, those that have no patient. The left join keeps diets
// whose patient is not found, and coalesce gives them an empty name in place of NULL.
void AlmacenPacientes::abrirDietas(db::Query& q, std::optional<qint32> idPaciente) const
{
    QString sql = QStringLiteral("SELECT d.id_die,d.dnom,d.fec,d.id_pac,"
                                 "coalesce(p.pnom,'') AS pnom FROM dietas AS d "
                                 "LEFT JOIN pacientes AS p ON p.id_pac=d.id_pac");
    if (idPaciente)
        sql += QStringLiteral(" WHERE d.id_pac=:IP");
    preparar(q, sql + QStringLiteral(" ORDER BY d.dnom ASC, d.id_die ASC"));
    // The parameter exists only when the condition was added above, so both tests must stay alike.
    if (idPaciente)
        q.paramInteger(QStringLiteral("IP"), *idPaciente);
    q.open();
}
