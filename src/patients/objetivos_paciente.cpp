/*
 * Works out a patient's daily nutrient targets from the record, a weight and a table of reference
 * intakes. leerIngestas parses that table, tablaIngestas loads the built-in one once, and
 * ingestaPara picks the row for a sex and age. derivarObjetivos builds the result in layers:
 * general references, intakes, fixed sodium and potassium, the energy and what follows from it,
 * and last the targets set by hand. Later layers overwrite earlier ones, so their order decides
 * the result. Targets are reached by the nutrient's index, which requires one entry per nutrient
 * in that order.
 */
#include "patients/objetivos_paciente.h"

#include "base/formato.h"
#include "database/conexion.h"

#include <QFile>

// Tf_pobj shows this text under the targets, so it has to change together with the table and
// constants it describes.
const QString kFuenteIngestas = QStringLiteral(
    "Vitaminas y minerales: Dietary Reference Intakes (RDA, o AI donde no hay RDA), Food and "
    "Nutrition Board, National Academies of Sciences, Engineering, and Medicine (EE. UU.), "
    "tablas resumen de vitaminas y de elementos. Energía: Mifflin-St Jeor, Harris-Benedict "
    "revisada (Roza y Shizgal, 1984) o FAO/OMS/UNU (2004), por el nivel de actividad física. "
    "Reparto de la energía: rangos aceptables del Institute of Medicine (2005). Saturadas y "
    "azúcares: menos del 10 % de la energía (OMS). Fibra: 14 g por 1.000 kcal (IOM). Sodio: "
    "menos de 2.000 mg (OMS, 2012). Potasio: 3.500 mg (OMS, 2012).");

// The match is exact, upper and lower case included. No match is an ordinary answer, which
// leerIngestas uses to pass over a row.
std::optional<Nutriente> nutrientePorColumna(const QString& columna)
{
    for (Nutriente n : nutrientes::todos()) {
        if (datosDe(n).columnaAlimento == columna)
            return n;
    }
    return std::nullopt;
}

namespace
{

QString numero(double v)
{
    return fmt::formatFloat(QStringLiteral("#,0.##"), v);
}

// Nutrient column, sex, first month, end month, value and kind, plus a seventh field that must be
// present but is not read.
constexpr int kCamposIngesta = 7;

} // namespace

// One malformed line rejects the whole table by throwing, so a caller never gets part of it.
QList<Ingesta> leerIngestas(const QString& texto)
{
    QList<Ingesta> tabla;
    const QStringList lineas = texto.split(QLatin1Char('\n'));
    bool encabezado = true;
    for (int i = 0; i < lineas.size(); ++i) {
        // Trimming also removes the carriage return of files with Windows line ends. Single fields
        // are not trimmed, so a sex written with a space before it is refused.
        const QString linea = lineas[i].trimmed();
        if (linea.isEmpty() || linea.startsWith(QLatin1Char('#')))
            continue;
        if (encabezado) { // the first line that is not a comment names the columns
            encabezado = false;
            continue;
        }
        const QStringList c = linea.split(QLatin1Char(';'));
        // The number reported counts comments and blank lines too, so it matches the line in the
        // file.
        auto mala = [&] {
            return db::Error(QStringLiteral("La tabla de ingestas de referencia tiene una línea "
                                            "mal formada (%1): %2")
                                 .arg(i + 1)
                                 .arg(linea)
                                 .toStdString());
        };
        if (c.size() != kCamposIngesta)
            throw mala();
        Ingesta in;
        bool ok1 = false, ok2 = false, ok3 = false;
        in.desdeMeses = c[2].toInt(&ok1);
        in.hastaMeses = c[3].toInt(&ok2);
        in.valor = c[4].toDouble(&ok3); // written with a decimal point, as data files are
        // The end month must lie after the first, as it is itself excluded. The negated test
        // refuses zero, negative values and a value that is not a number.
        if (!ok1 || !ok2 || !ok3 || in.hastaMeses <= in.desdeMeses || !(in.valor > 0))
            throw mala();
        // M stands for a woman and H for a man. An asterisk leaves the sex unset, which
        // ingestaPara takes as fitting both.
        if (c[1] == QLatin1String("M"))
            in.sexo = Sexo::Mujer;
        else if (c[1] == QLatin1String("H"))
            in.sexo = Sexo::Hombre;
        else if (c[1] != QLatin1String("*"))
            throw mala();
        if (c[5] == QLatin1String("AI"))
            in.adecuada = true;
        else if (c[5] != QLatin1String("RDA"))
            throw mala();
        // A row of a nutrient this table of nutrients does not hold waits for it.
        const std::optional<Nutriente> n = nutrientePorColumna(c[0]);
        if (!n)
            continue;
        in.nutriente = *n;
        tabla << in;
    }
    return tabla;
}

const QList<Ingesta>& tablaIngestas()
{
    // Read on the first call and kept for the rest of the run. If the reading throws, the static
    // stays uninitialised and the next call tries again.
    static const QList<Ingesta> tabla = [] {
        QFile f(QStringLiteral(":/datos/ingestas_dri.csv"));
        if (!f.open(QIODevice::ReadOnly))
            throw db::Error("Falta la tabla de ingestas de referencia compilada en el programa.");
        return leerIngestas(QString::fromUtf8(f.readAll()));
    }();
    return tabla;
}

std::optional<Ingesta> ingestaPara(const QList<Ingesta>& tabla, Nutriente n, Sexo sexo, int meses)
{
    // The first row that fits wins, so order matters where rows overlap. The end month is
    // excluded: at 48 months a row from 12 to 48 no longer applies and one starting at 48 does.
    for (const Ingesta& in : tabla) {
        if (in.nutriente == n && (!in.sexo || *in.sexo == sexo) && meses >= in.desdeMeses &&
            meses < in.hastaMeses)
            return in;
    }
    return std::nullopt;
}

const ObjetivoPaciente& ObjetivosPaciente::de(Nutriente n) const
{
    // Returns a reference into the list, valid only while this object and its list stay as they
    // are. An object whose list has not been filled has nothing to index.
    return objetivos[indice(n)];
}

Objetivos ObjetivosPaciente::valores() const
{
    Objetivos o{};
    for (const ObjetivoPaciente& obj : objetivos)
        o[indice(obj.nutriente)] = obj.valor;
    return o;
}

namespace
{

// Replaces value, kind and origin but leaves the hand-set mark and the derived value alone, which
// is why hand-set targets are applied after the last call.
void poner(ObjetivosPaciente& r, Nutriente n, double valor, TipoObjetivo tipo,
           const QString& origen)
{
    ObjetivoPaciente& o = r.objetivos[indice(n)];
    o.valor = valor;
    o.tipo = tipo;
    o.origen = origen;
}

void avisarFueraDeRango(ObjetivosPaciente& r, const QString& nombre, double pct, RangoPct rango)
{
    // The margin is half of the second decimal, the last one the message prints: 35.004 against a
    // maximum of 35 would read as 35, so it gives no warning.
    if (pct < rango.minimo - 0.005 || pct > rango.maximo + 0.005)
        r.avisos << QStringLiteral("%1 (%2 % de la energía) quedan fuera del rango aceptable "
                                   "(%3–%4 %).")
                        .arg(nombre, numero(pct), numero(rango.minimo), numero(rango.maximo));
}

// What follows from the energy: its split, saturates, sugars, fibre.
void derivarDeLaEnergia(ObjetivosPaciente& r, const Paciente& p, double pesoKg, double kcal)
{
    // The energy must be above zero because the protein share below divides by it;
    // derivarObjetivos calls this only in that case.
    const QString dePct = QStringLiteral("%1 % de %2 kcal");
    // A share of 50 % of 2,000 kcal is 1,000 kcal, which the energy per gram then turns into
    // grams.
    poner(r, Nutriente::Carbohidratos, p.pctCarbohidratos / 100 * kcal / kKcalPorGramoCarbohidrato,
          TipoObjetivo::Rango, dePct.arg(numero(p.pctCarbohidratos), numero(kcal)));
    poner(r, Nutriente::Grasas, p.pctGrasas / 100 * kcal / kKcalPorGramoGrasa, TipoObjetivo::Rango,
          dePct.arg(numero(p.pctGrasas), numero(kcal)));
    double pctProteinas = p.pctProteinas;
    if (p.modoProteina == ModoProteina::PorEnergia) {
        poner(r, Nutriente::Proteinas, p.pctProteinas / 100 * kcal / kKcalPorGramoProteina,
              TipoObjetivo::Rango, dePct.arg(numero(p.pctProteinas), numero(kcal)));
    } else if (!esSinDato(pesoKg)) {
        // Protein set by weight already has its target. Here its grams are only turned into a
        // share of the energy for the range warning: 1.2 g/kg at 70 kg is 84 g, times the kcal per
        // gram, over the day's kcal.
        const double gramos = p.proteinaGPorKg * pesoKg;
        pctProteinas = gramos * kKcalPorGramoProteina / kcal * 100;
    }
    poner(r, Nutriente::Saturadas, kPctMaxSaturadas / 100 * kcal / kKcalPorGramoGrasa,
          TipoObjetivo::Limite,
          QStringLiteral("menos del %1 % de la energía").arg(kPctMaxSaturadas));
    poner(r, Nutriente::Azucares, kPctMaxAzucares / 100 * kcal / kKcalPorGramoCarbohidrato,
          TipoObjetivo::Limite,
          QStringLiteral("menos del %1 % de la energía").arg(kPctMaxAzucares));
    poner(r, Nutriente::Fibra, kFibraPor1000Kcal * kcal / 1000, TipoObjetivo::Meta,
          QStringLiteral("%1 g por 1.000 kcal").arg(numero(kFibraPor1000Kcal)));
    avisarFueraDeRango(r, QStringLiteral("Los hidratos de carbono"), p.pctCarbohidratos,
                       kAmdrCarbohidratos);
    avisarFueraDeRango(r, QStringLiteral("Las grasas"), p.pctGrasas, kAmdrGrasas);
    // With protein set by weight and no weight known, pctProteinas still holds the record's
    // percentage, which that mode does not use, so no warning is drawn from it.
    if (p.modoProteina == ModoProteina::PorEnergia || !esSinDato(pesoKg))
        avisarFueraDeRango(r, QStringLiteral("Las proteínas"), pctProteinas, kAmdrProteinas);
}

void derivarIngestas(ObjetivosPaciente& r, const Paciente& p, const QDate& hoy,
                     const QList<Ingesta>& tabla)
{
    // The intake rows are bounded in months, so the age is taken in months as well. A nutrient
    // without a matching row keeps the target it had.
    const int meses = mesesEn(p.nacimiento, hoy);
    for (Nutriente n : nutrientes::todos()) {
        const std::optional<Ingesta> in = ingestaPara(tabla, n, p.sexo, meses);
        if (in)
            poner(r, n, in->valor, TipoObjetivo::Meta,
                  in->adecuada ? QStringLiteral("AI (DRI)") : QStringLiteral("RDA (DRI)"));
    }
}

} // namespace

ObjetivosPaciente derivarObjetivos(const Paciente& p, double pesoKg, const QDate& hoy,
                                   const QList<ObjetivoEditado>& editados,
                                   const QList<Ingesta>& tabla)
{
    ObjetivosPaciente r;
    for (Nutriente n : nutrientes::todos()) {
        // What the record does not set follows the general reference, of the kind the nutrient
        // table gives it (cholesterol's limit).
        const DatosNutriente& d = datosDe(n);
        r.objetivos << ObjetivoPaciente{
            n,      d.referencia,
            d.tipo, false,
            0,      d.referencia > 0 ? QStringLiteral("referencia general") : QString()};
    }
    // Replaces the general reference where a row fits. Rows for the energy, its split, sugars,
    // saturates or fibre have no lasting effect, as those targets are cleared below.
    derivarIngestas(r, p, hoy, tabla);
    // Placed after the intakes so that these two values win over any sodium or potassium row in
    // the table.
    poner(r, Nutriente::Sodio, kSodioMaximoMg, TipoObjetivo::Limite, QStringLiteral("OMS"));
    poner(r, Nutriente::Potasio, kPotasioMg, TipoObjetivo::Meta, QStringLiteral("OMS"));

    // Targets that need the energy or the weight have none until a weight is measured, unless
    // the dietitian set the energy.
    for (Nutriente n :
         {Nutriente::Kcal, Nutriente::KJ, Nutriente::Carbohidratos, Nutriente::Azucares,
          Nutriente::Proteinas, Nutriente::Grasas, Nutriente::Saturadas, Nutriente::Fibra})
        poner(r, n, 0, datosDe(n).tipo, QString());

    const int edad = edadEn(p.nacimiento, hoy);
    if (!esSinDato(pesoKg)) {
        const Energia e =
            calcularEnergia(ecuacionPara(p.ecuacion, edad), datosEnergia(p, pesoKg, hoy));
        r.energia = e;
        poner(r, Nutriente::Kcal, e.objetivo, TipoObjetivo::Rango, nombreEcuacion(e.ecuacion));
        // The target stays as calculated; the warning is only added beside it.
        if (e.bajoReposo)
            r.avisos << e.aviso;
    } else {
        r.avisos << QStringLiteral("Sin peso medido: la energía y lo que se calcula de ella "
                                   "quedan sin objetivo hasta registrar una medición.");
    }
    // This needs the weight but not the energy: 1.2 g/kg at 70 kg gives 84 g. derivarDeLaEnergia
    // leaves the target untouched in this mode.
    if (!esSinDato(pesoKg) && p.modoProteina == ModoProteina::PorPeso)
        poner(r, Nutriente::Proteinas, p.proteinaGPorKg * pesoKg, TipoObjetivo::Meta,
              QStringLiteral("%1 g/kg × %2 kg").arg(numero(p.proteinaGPorKg), numero(pesoKg)));

    // Points into `editados`, which does not change here. If the energy appeared twice the last
    // entry would count, as it does in the final loop.
    const ObjetivoEditado* energiaEditada = nullptr;
    for (const ObjetivoEditado& e : editados) {
        if (e.nutriente == Nutriente::Kcal)
            energiaEditada = &e;
    }
    // Hand-set energy replaces the calculated one, even without a weight. With 2,100 calculated
    // and 1,800 set by hand, the split, the fibre and the kJ follow from 1,800. Setting 0 leaves
    // them without a target.
    const double kcal = energiaEditada ? energiaEditada->valor : r.de(Nutriente::Kcal).valor;
    if (kcal > 0) {
        derivarDeLaEnergia(r, p, pesoKg, kcal);
        poner(r, Nutriente::KJ, kcal * kKjPorKcal, TipoObjetivo::Rango,
              QStringLiteral("%1 kcal × %2").arg(numero(kcal), numero(kKjPorKcal)));
    }

    // Runs last so that `derivado` keeps what the layers above gave and nothing overwrites the
    // hand-set value. The origin text still describes the derived one. One entry per nutrient is
    // expected: a second would store the first one's value as derived.
    for (const ObjetivoEditado& e : editados) {
        ObjetivoPaciente& o = r.objetivos[indice(e.nutriente)];
        o.derivado = o.valor;
        o.valor = e.valor;
        o.tipo = e.tipo;
        o.editado = true;
    }
    return r;
}
