#include "recipes/ingredientes.h"

#include "widgets/formato.h"

namespace ingredientes
{

namespace
{
const QString kSqlLista = QStringLiteral("SELECT * FROM rtemp ORDER BY nro ASC");
const QString kSqlOrden = QStringLiteral("UPDATE rtemp SET nro=:NR WHERE id_al=:ID");

// Parameter of each nutrient in the insert into rtemp.
const std::array<QString, kNutrientes> kParametros = {"EN", "CA", "CH", "AZ", "PR", "CO", "GT",
                                                      "GS", "GM", "GP", "FI", "SO", "PO"};

qint32 entero(double v)
{
    return static_cast<qint32>(fmt::roundToInt(v));
}
} // namespace

const std::array<QString, kNutrientes>& columnas()
{
    static const std::array<QString, kNutrientes> c = {
        "ene", "cal", "ch", "azu", "pro", "col", "gto", "gsa", "gmo", "gpo", "fib", "sod", "pot"};
    return c;
}

Valores valoresDe(const db::Query& q, const QString& prefijo)
{
    Valores v{};
    for (int i = 0; i < kNutrientes; ++i)
        v[i] = q.fieldByName(prefijo + columnas()[i]).asFloat();
    return v;
}

Valores escalar(const Valores& propios, double q, double g)
{
    Valores v{};
    if (g == 0)
        return v;
    for (int i = 0; i < kNutrientes; ++i)
        v[i] = (q * propios[i]) / g;
    return v;
}

void insertar(db::Query& qexe, const Fila& fila)
{
    qexe.close();
    qexe.setSQL(QStringLiteral(
        "INSERT INTO rtemp(nro,id_al,anom,grs,ene,cal,ch,azu,pro,col,gto,gsa,gmo,gpo,fib,sod,pot) "
        "VALUES(:NR,:ID,:NO,:GR,:EN,:CA,:CH,:AZ,:PR,:CO,:GT,:GS,:GM,:GP,:FI,:SO,:PO)"));
    qexe.paramSmallInt(QStringLiteral("NR"), static_cast<qint16>(fila.nro));
    qexe.paramInteger(QStringLiteral("ID"), fila.idAl);
    qexe.paramString(QStringLiteral("NO"), fila.anom);
    qexe.paramFloat(QStringLiteral("GR"), fila.grs);
    for (int i = 0; i < kNutrientes; ++i) {
        const bool entera = i == Ene || ((i == Sod || i == Pot) && fila.sodPotEnteros);
        if (entera)
            qexe.paramInteger(kParametros[i], entero(fila.valores[i]));
        else
            qexe.paramFloat(kParametros[i], fila.valores[i]);
    }
    qexe.execSQL();
}

int copiarDesdeCarga(const db::Query& carga, db::Query& qexe)
{
    const int idAl = carga.fieldIndex(QStringLiteral("id_al"));
    const int anom = carga.fieldIndex(QStringLiteral("anom"));
    const int can = carga.fieldIndex(QStringLiteral("can"));
    std::array<int, kNutrientes> escalados{};
    for (int i = 0; i < kNutrientes; ++i)
        escalados[i] = carga.fieldIndex(QStringLiteral("t") + columnas()[i]);
    for (int r = 0; r < carga.recordCount(); ++r) {
        Fila fila;
        fila.nro = r + 1;
        fila.idAl = carga.value(r, idAl).toInt();
        fila.anom = carga.value(r, anom).toString();
        fila.grs = carga.value(r, can).toDouble();
        for (int i = 0; i < kNutrientes; ++i)
            fila.valores[i] = carga.value(r, escalados[i]).toDouble();
        fila.sodPotEnteros = false;
        insertar(qexe, fila);
    }
    return carga.recordCount();
}

void Tabla::vaciar()
{
    m_exe.close();
    m_exe.setSQL(QStringLiteral("DELETE FROM rtemp"));
    m_exe.execSQL();
}

void Tabla::listar()
{
    m_lista.close();
    m_lista.setSQL(kSqlLista);
    m_lista.open();
}

Totales Tabla::sumar()
{
    m_exe.close();
    m_exe.setSQL(QStringLiteral(
        "SELECT SUM(cal) AS stca, SUM(ch) AS stch,SUM(azu) AS staz, SUM(pro) AS stpr, "
        "SUM(gto) AS stgt, SUM(gsa) AS stgs,SUM(gmo) AS stgm, SUM(gpo) AS stgp, SUM(col) AS stco, "
        "SUM(fib) AS stfi,SUM(sod) AS stso, SUM(pot) AS stpo FROM rtemp"));
    m_exe.open();
    auto real = [this](const char* campo) { return m_exe.fieldByName(campo).asFloat(); };
    auto entera = [this](const char* campo) { return m_exe.fieldByName(campo).asInteger(); };
    Totales t;
    t.cal = real("stca");
    t.ch = real("stch");
    t.azu = real("staz");
    t.pro = real("stpr");
    t.gto = real("stgt");
    t.gsa = real("stgs");
    t.gmo = real("stgm");
    t.gpo = real("stgp");
    t.col = real("stco");
    t.fib = entera("stfi");
    t.sod = entera("stso");
    t.pot = entera("stpo");
    return t;
}

bool Tabla::contiene(qint32 idAl)
{
    m_exe.close();
    m_exe.setSQL(QStringLiteral("SELECT anom FROM rtemp WHERE id_al=:ID"));
    m_exe.paramInteger(QStringLiteral("ID"), idAl);
    m_exe.open();
    return !m_exe.isEmpty();
}

void Tabla::quitar(qint32 idAl)
{
    m_exe.close();
    m_exe.setSQL(QStringLiteral("DELETE FROM rtemp WHERE id_al=:ID"));
    m_exe.paramInteger(QStringLiteral("ID"), idAl);
    m_exe.execSQL();
}

void Tabla::ponerOrden(int nro, qint32 idAl)
{
    m_exe.close();
    m_exe.setSQL(kSqlOrden);
    m_exe.paramSmallInt(QStringLiteral("NR"), static_cast<qint16>(nro));
    m_exe.paramInteger(QStringLiteral("ID"), idAl);
    m_exe.execSQL();
}

void Tabla::renumerar()
{
    const int idAl = m_lista.fieldIndex(QStringLiteral("id_al"));
    for (int r = 0; r < m_lista.recordCount(); ++r)
        ponerOrden(r + 1, m_lista.value(r, idAl).toInt());
}

bool Tabla::mover(int paso)
{
    if (m_lista.isEmpty())
        return false;
    const int nro = m_lista.fieldByName(QStringLiteral("nro")).asInteger();
    const qint32 idAl = m_lista.fieldByName(QStringLiteral("id_al")).asInteger();
    if ((paso < 0 && nro <= 1) || (paso > 0 && nro >= m_lista.recordCount()))
        return false;
    m_lista.setRecNo(m_lista.recNo() + paso);
    const int nroVecino = m_lista.fieldByName(QStringLiteral("nro")).asInteger();
    const qint32 idVecino = m_lista.fieldByName(QStringLiteral("id_al")).asInteger();
    ponerOrden(nroVecino, idAl);
    ponerOrden(nro, idVecino);
    m_lista.refresh();
    m_lista.locate(QStringLiteral("nro"), nroVecino);
    return true;
}

void Tabla::copiarA(qint32 idRec)
{
    if (!m_lista.active())
        return;
    const int idAl = m_lista.fieldIndex(QStringLiteral("id_al"));
    const int nro = m_lista.fieldIndex(QStringLiteral("nro"));
    const int grs = m_lista.fieldIndex(QStringLiteral("grs"));
    for (int r = 0; r < m_lista.recordCount(); ++r) {
        m_exe.close();
        m_exe.setSQL(QStringLiteral(
            "INSERT INTO rec_detalle(id_rec,id_al,ord,can) VALUES(:IR,:IA,:OR,:CA)"));
        m_exe.paramInteger(QStringLiteral("IR"), idRec);
        m_exe.paramInteger(QStringLiteral("IA"), m_lista.value(r, idAl).toInt());
        m_exe.paramSmallInt(QStringLiteral("OR"),
                            static_cast<qint16>(m_lista.value(r, nro).toInt()));
        m_exe.paramFloat(QStringLiteral("CA"), m_lista.value(r, grs).toDouble());
        m_exe.execSQL();
    }
}

} // namespace ingredientes
