#pragma once

#include "diets/nutrientes.h"
#include "patients/energia.h"
#include "patients/paciente.h"

#include <QList>
#include <QString>
#include <optional>

// A patient's own daily targets: each derived from the record (energy, its split, fibre per
// energy, the reference intakes for the patient's age and sex), or set by hand by the dietitian,
// in which case it is kept, marked, beside what the record would give.

// Reference values of the derivation.
constexpr double kPctMaxSaturadas = 10; // % of energy, a limit
constexpr double kPctMaxAzucares = 10;  // % of energy, a limit
constexpr double kFibraPor1000Kcal = 14;
constexpr double kSodioMaximoMg = 2000;
constexpr double kPotasioMg = 3500;
constexpr double kKcalPorGramoProteina = 4, kKcalPorGramoCarbohidrato = 4, kKcalPorGramoGrasa = 9;
// Acceptable ranges of the share of energy, in %.
struct RangoPct {
    double minimo = 0;
    double maximo = 0;
};
constexpr RangoPct kAmdrCarbohidratos{45, 65};
constexpr RangoPct kAmdrGrasas{20, 35};
constexpr RangoPct kAmdrProteinas{10, 35};

// The nutrient whose column in alimentos is `columna`; none when the table knows no such one.
std::optional<Nutriente> nutrientePorColumna(const QString& columna);

// One intake of the reference table: a nutrient for a sex and an age band.
struct Ingesta {
    Nutriente nutriente = Nutriente::Kcal;
    std::optional<Sexo> sexo; // none: both
    int desdeMeses = 0;       // the band holds ages from desdeMeses, up to hastaMeses excluded
    int hastaMeses = 0;
    double valor = 0;      // in the nutrient's unit
    bool adecuada = false; // an adequate intake (AI), no RDA being set
};
// The reference table compiled in from data/ingestas_dri.csv: only the rows of nutrients the
// nutrient table knows (a row naming an unknown column is skipped).
const QList<Ingesta>& tablaIngestas();
// Where the table comes from, as the targets window and the README name it.
extern const QString kFuenteIngestas;
// Reads a table in that file's format; throws db::Error naming the line of a malformed one.
QList<Ingesta> leerIngestas(const QString& texto);
// The row for a nutrient, sex and age in months; none when no band holds it.
std::optional<Ingesta> ingestaPara(const QList<Ingesta>& tabla, Nutriente n, Sexo sexo, int meses);

// One target as the window shows it.
struct ObjetivoPaciente {
    Nutriente nutriente = Nutriente::Kcal;
    double valor = 0; // in the nutrient's unit; 0 no target
    TipoObjetivo tipo = TipoObjetivo::Meta;
    // Set by hand: `valor` and `tipo` are the dietitian's, `derivado` what the record gives.
    bool editado = false;
    double derivado = 0;
    QString origen; // how the derived value came about: "0,8 g/kg × 60 kg", "RDA"...
};

// A hand-set target as the store keeps it.
struct ObjetivoEditado {
    Nutriente nutriente = Nutriente::Kcal;
    double valor = 0;
    TipoObjetivo tipo = TipoObjetivo::Meta;
    bool operator==(const ObjetivoEditado&) const = default;
};

struct ObjetivosPaciente {
    // The energy calculation; none when the patient has no weight measured yet.
    std::optional<Energia> energia;
    // Every nutrient of the table, in its order.
    QList<ObjetivoPaciente> objetivos;
    // What the dietitian should know: a split outside the acceptable ranges, energy under the
    // resting energy, no weight measured.
    QStringList avisos;

    const ObjetivoPaciente& de(Nutriente n) const;
    // The values as a diet's targets (0 where none), as the planner judges a week.
    Objetivos valores() const;
};

// Derives the targets from the record, the weight (kSinDato: none measured) on `hoy`, then applies
// the hand-set ones. A hand-set energy is the energy the split, saturates, sugars and fibre are
// derived from. The table is the reference intakes to use.
ObjetivosPaciente derivarObjetivos(const Paciente& p, double pesoKg, const QDate& hoy,
                                   const QList<ObjetivoEditado>& editados = {},
                                   const QList<Ingesta>& tabla = tablaIngestas());
