#include "database/nutrientes.h"

#include "base/formato.h"

// The adult reference intakes are those of Regulation (EU) No 1169/2011, Annex XIII: Part B for
// energy (2.000 kcal; kJ follow at 4,184 kJ per kcal, so both columns judge one energy), fat
// 70 g, saturates 20 g, carbohydrate 260 g, sugars 90 g, protein 50 g, and salt 6 g, which is
// sodium 2.400 mg (salt = sodium x 2,5); Part A for potassium 2.000 mg. Fibre 25 g is EFSA's
// adequate intake for adults; cholesterol 300 mg is the commonly used daily limit. Mono-,
// polyunsaturated and trans fat have no reference: no target.
const QString kFuenteObjetivos =
    QStringLiteral("Ingestas de referencia para un adulto: Reglamento (UE) 1169/2011, anexo XIII "
                   "(energía, grasas, saturadas, hidratos, azúcares, proteínas, sal como sodio, "
                   "potasio); fibra: EFSA; colesterol: límite de uso común.");

namespace
{

DatosNutriente dato(const char* columna, const char* objetivo, const char* parametro,
                    const char* nombre, const char* unidad, const char* abreviatura,
                    const char* encabezado, TipoObjetivo tipo, double referencia)
{
    DatosNutriente d{QString::fromLatin1(columna),   QString::fromLatin1(objetivo),
                     QString::fromLatin1(parametro), QString::fromUtf8(nombre),
                     QString::fromUtf8(unidad),      QString::fromUtf8(abreviatura),
                     QString::fromUtf8(encabezado),  tipo};
    d.referencia = referencia;
    return d;
}

std::array<DatosNutriente, kNutrientes> tabla()
{
    std::array<DatosNutriente, kNutrientes> t = {{
        dato("cal", "kcal", "CA", "Energía", "kcal", "Energía", "CAL", TipoObjetivo::Rango, 2000),
        dato("ene", "kj", "EN", "Energía", "kJ", "Energía", "ENE", TipoObjetivo::Rango, 0),
        dato("ch", "ch", "CH", "Hidratos de C.", "g", "Hidratos", "CH", TipoObjetivo::Rango, 260),
        dato("azu", "azu", "AZ", "Azúcares", "g", "Azúcares", "AZU", TipoObjetivo::Limite, 90),
        dato("pro", "pro", "PR", "Proteínas", "g", "Proteínas", "PRO", TipoObjetivo::Meta, 50),
        dato("gto", "gto", "GT", "Grasas totales", "g", "Grasas", "GTO", TipoObjetivo::Rango, 70),
        dato("gsa", "gsa", "GS", "Saturadas", "g", "Saturadas", "GSA", TipoObjetivo::Limite, 20),
        dato("gmo", "gmo", "GM", "Monoinsaturadas", "g", "Monoinsat.", "GMO", TipoObjetivo::Rango,
             0),
        dato("gpo", "gpo", "GP", "Poliinsaturadas", "g", "Poliinsat.", "GPO", TipoObjetivo::Rango,
             0),
        dato("gtr", "gtr", "GA", "Grasas trans", "g", "Trans", "TRANS", TipoObjetivo::Limite, 0),
        dato("col", "col", "CO", "Colesterol", "mg", "Colesterol", "COL mg", TipoObjetivo::Limite,
             300),
        dato("fib", "fib", "FI", "Fibra", "g", "Fibra", "FIB", TipoObjetivo::Meta, 25),
        dato("sod", "sod", "SO", "Sodio", "mg", "Sodio", "SOD", TipoObjetivo::Limite, 2400),
        dato("pot", "pot", "PO", "Potasio", "mg", "Potasio", "POT", TipoObjetivo::Meta, 2000),
    }};
    t[indice(Nutriente::Colesterol)].porUnidad = 1000;
    for (Nutriente n : {Nutriente::KJ, Nutriente::Sodio, Nutriente::Potasio})
        t[indice(n)].entero = true;
    for (DatosNutriente& d : t) {
        d.nombreEnDietas = d.nombre;
        d.abreviaturaEnDietas = d.abreviatura;
    }
    // The reference intake of carbohydrate is of the available part, which fibre is not.
    DatosNutriente& hidratos = t[indice(Nutriente::Carbohidratos)];
    hidratos.nombreEnDietas = QStringLiteral("Hidratos disponibles");
    hidratos.abreviaturaEnDietas = QStringLiteral("H. disp.");
    return t;
}

} // namespace

const DatosNutriente& datosDe(Nutriente n)
{
    static const std::array<DatosNutriente, kNutrientes> datos = tabla();
    return datos[indice(n)];
}

bool mismosValores(const Valores& a, const Valores& b)
{
    for (int i = 0; i < kNutrientes; ++i) {
        if (!mismoValor(a[i], b[i]))
            return false;
    }
    return true;
}

namespace nutrientes
{

QString textoTotal(double valor, int partes, int sinDato, const QString& formato)
{
    if (esSinDato(valor) || (partes > 0 && sinDato >= partes))
        return kTextoSinDato;
    const QString cifra = fmt::formatFloat(formato, valor);
    return sinDato > 0 ? QStringLiteral("≥ ") + cifra : cifra;
}

QString textoSinDato(int sinDato, const QString& nombre)
{
    return sinDato == 1 ? QStringLiteral("1 elemento sin dato de %1").arg(nombre)
                        : QStringLiteral("%1 elementos sin dato de %2").arg(sinDato).arg(nombre);
}

const QList<Nutriente>& todos()
{
    static const QList<Nutriente> lista = [] {
        QList<Nutriente> l;
        for (int i = 0; i < kNutrientes; ++i)
            l << nutriente(i);
        return l;
    }();
    return lista;
}

QList<Nutriente> conLosDemas(QList<Nutriente> ubicados)
{
    for (Nutriente n : todos()) {
        if (!ubicados.contains(n))
            ubicados << n;
    }
    return ubicados;
}

const QList<Nutriente>& deRecetas()
{
    static const QList<Nutriente> lista = [] {
        QList<Nutriente> l = todos();
        l.removeIf([](Nutriente n) { return !enRecetas(n); });
        return l;
    }();
    return lista;
}

QStringList columnasAlimento(const QList<Nutriente>& lista)
{
    QStringList c;
    for (Nutriente n : lista)
        c << datosDe(n).columnaAlimento;
    return c;
}

QStringList columnasObjetivo()
{
    QStringList c;
    for (Nutriente n : todos())
        c << datosDe(n).columnaObjetivo;
    return c;
}

} // namespace nutrientes
