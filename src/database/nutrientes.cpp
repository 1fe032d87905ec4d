#include "database/nutrientes.h"

#include "base/formato.h"

// The adult reference intakes are those of Regulation (EU) No 1169/2011, Annex XIII: Part B for
// energy (2.000 kcal; kJ follow at 4,184 kJ per kcal, so both columns judge one energy), fat
// 70 g, saturates 20 g, carbohydrate 260 g, sugars 90 g, protein 50 g, and salt 6 g, which is
// sodium 2.400 mg (salt = sodium x 2,5); Part A for potassium 2.000 mg. Fibre 25 g is EFSA's
// adequate intake for adults; cholesterol 300 mg is the commonly used daily limit. Mono-,
// polyunsaturated and trans fat have no reference: no target. The vitamins and minerals take the
// nutrient reference values of Part A (vitamin A and folate in the forms the catalogue holds
// them: retinol activity and dietary folate equivalents); choline has none there: no target.
const QString kFuenteObjetivos =
    QStringLiteral("Ingestas de referencia para un adulto: Reglamento (UE) 1169/2011, anexo XIII "
                   "(energía, grasas, saturadas, hidratos, azúcares, proteínas, sal como sodio, "
                   "potasio, vitaminas y minerales); fibra: EFSA; colesterol: límite de uso "
                   "común; colina: sin valor de referencia.");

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

// A vitamin or mineral: the same column in alimentos, rtemp and objetivos, and a goal, as every
// reference value of them is an amount a day's food should reach.
DatosNutriente micro(const char* columna, const char* parametro, const char* nombre,
                     const char* unidad, const char* abreviatura, const char* encabezado,
                     double referencia)
{
    return dato(columna, columna, parametro, nombre, unidad, abreviatura, encabezado,
                TipoObjetivo::Meta, referencia);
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
        micro("calc", "CALC", "Calcio", "mg", "Calcio", "CALC mg", 800),
        micro("hie", "HIE", "Hierro", "mg", "Hierro", "HIE mg", 14),
        micro("mag", "MAG", "Magnesio", "mg", "Magnesio", "MAG mg", 375),
        micro("fos", "FOS", "Fósforo", "mg", "Fósforo", "FOS mg", 700),
        micro("zin", "ZIN", "Zinc", "mg", "Zinc", "ZIN mg", 10),
        micro("cob", "COB", "Cobre", "mg", "Cobre", "COB mg", 1),
        micro("man", "MAN", "Manganeso", "mg", "Manganeso", "MAN mg", 2),
        micro("sel", "SEL", "Selenio", "µg", "Selenio", "SEL µg", 55),
        micro("vic", "VIC", "Vitamina C", "mg", "Vit. C", "VIT C mg", 80),
        micro("tia", "TIA", "Tiamina (B1)", "mg", "Vit. B1", "B1 mg", 1.1),
        micro("rib", "RIB", "Riboflavina (B2)", "mg", "Vit. B2", "B2 mg", 1.4),
        micro("nia", "NIA", "Niacina (B3)", "mg", "Vit. B3", "B3 mg", 16),
        micro("pan", "PAN", "Ácido pantoténico (B5)", "mg", "Vit. B5", "B5 mg", 6),
        micro("vb6", "VB6", "Vitamina B6", "mg", "Vit. B6", "B6 mg", 1.4),
        micro("fol", "FOL", "Folato (EFD)", "µg", "Folato", "FOL µg", 200),
        micro("coli", "COLI", "Colina", "mg", "Colina", "COLI mg", 0),
        micro("b12", "B12", "Vitamina B12", "µg", "Vit. B12", "B12 µg", 2.5),
        micro("via", "VIA", "Vitamina A (EAR)", "µg", "Vit. A", "VIT A µg", 800),
        micro("vie", "VIE", "Vitamina E", "mg", "Vit. E", "VIT E mg", 12),
        micro("vik", "VIK", "Vitamina K", "µg", "Vit. K", "VIT K µg", 75),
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

QString textoTipo(TipoObjetivo t)
{
    switch (t) {
    case TipoObjetivo::Meta:
        return QStringLiteral("meta");
    case TipoObjetivo::Limite:
        return QStringLiteral("límite");
    case TipoObjetivo::Rango:
        return QStringLiteral("rango");
    }
    return {};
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

const QList<Nutriente>& principales()
{
    static const QList<Nutriente> lista = [] {
        QList<Nutriente> l = todos();
        l.removeIf([](Nutriente n) { return esMicronutriente(n); });
        return l;
    }();
    return lista;
}

const QList<Nutriente>& micronutrientes()
{
    static const QList<Nutriente> lista = [] {
        QList<Nutriente> l = todos();
        l.removeIf([](Nutriente n) { return !esMicronutriente(n); });
        return l;
    }();
    return lista;
}

QList<Nutriente> minerales()
{
    return micronutrientes().mid(0, indice(kPrimeraVitamina) - indice(kPrimerMicronutriente));
}

QList<Nutriente> vitaminas()
{
    return micronutrientes().mid(indice(kPrimeraVitamina) - indice(kPrimerMicronutriente));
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
