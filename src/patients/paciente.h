#pragma once

#include "database/nutrientes.h"

#include <QDate>
#include <QList>
#include <QString>

// The person a diet is for, as the record keeps it, and the values computed from it that need no
// database: age, body mass index and its class. The checks of what a user types are here too, so
// a window shows the message and the store refuses the same input whoever calls it.

enum class Sexo { Mujer = 1, Hombre = 2 };

// What the patient wants of their weight; the rate says how fast, in kg per week.
enum class MetaPeso { Mantener = 0, Bajar = 1, Subir = 2 };

// The equations of resting energy a patient's needs can be computed by (stored by number).
enum class Ecuacion { MifflinStJeor = 0, HarrisBenedict = 1, FaoOmsUnu = 2 };

// How the protein target is set: grams per kilogram of body weight, or a share of the energy.
enum class ModoProteina { PorPeso = 0, PorEnergia = 1 };

struct Paciente {
    qint32 id = 0;
    QString nombre;
    Sexo sexo = Sexo::Mujer;
    QDate nacimiento;
    double tallaCm = 0;
    QString contacto;
    QString patologias;
    QString alergias;
    QString intolerancias;
    QString preferencias;
    // The physical activity level: total energy over resting energy.
    double actividad = 1.55;
    MetaPeso meta = MetaPeso::Mantener;
    double kgPorSemana = 0; // always positive: `meta` says which way
    Ecuacion ecuacion = Ecuacion::MifflinStJeor;
    // How the energy is split among the macronutrients, in % of it; the three add up to 100.
    ModoProteina modoProteina = ModoProteina::PorPeso;
    double proteinaGPorKg = 0.8;
    double pctCarbohidratos = 50;
    double pctGrasas = 30;
    double pctProteinas = 20;
    bool operator==(const Paciente&) const = default;
};

// One dated measurement; waist and body fat are optional (kSinDato when not taken).
struct Medicion {
    qint32 id = 0;
    QDate fecha;
    double pesoKg = 0;
    double cinturaCm = kSinDato;
    double grasaPct = kSinDato;
};

// Whole years completed on `hoy`.
int edadEn(const QDate& nacimiento, const QDate& hoy);
// Completed months on `hoy`, for the bands of infants.
int mesesEn(const QDate& nacimiento, const QDate& hoy);

// Body mass index, kg/m².
double imc(double pesoKg, double tallaCm);
// The WHO classes of adults' body mass index.
enum class ClaseImc { BajoPeso, Normal, Sobrepeso, ObesidadI, ObesidadII, ObesidadIII };
// The class of an index as it is shown, rounded to one decimal (24,96 shows 25,0: sobrepeso).
ClaseImc claseImc(double imc);
// "bajo peso", "normal", "sobrepeso", "obesidad I", "obesidad II", "obesidad III".
QString textoClaseImc(ClaseImc clase);

// "Mujer", "Hombre"; "mantener el peso", "bajar de peso", "subir de peso".
QString textoSexo(Sexo sexo);
QString textoMeta(MetaPeso meta);

// The limits of what a record and a measurement accept.
namespace limites
{
constexpr int kEdadMaxima = 120;
constexpr double kTallaMinimaCm = 40, kTallaMaximaCm = 250;
constexpr double kPesoMinimoKg = 2, kPesoMaximoKg = 400;
constexpr double kActividadMinima = 1.0, kActividadMaxima = 2.5;
constexpr double kKgPorSemanaMaximo = 2;
constexpr double kCinturaMinimaCm = 20, kCinturaMaximaCm = 300;
constexpr double kGrasaMinimaPct = 1, kGrasaMaximaPct = 80;
constexpr double kProteinaMaximaGPorKg = 5;
} // namespace limites

// What is wrong with a record or a measurement, in a sentence the window shows; empty when
// nothing is. `hoy` is the date the birth date is judged against (the program's clock).
QString errorPaciente(const Paciente& p, const QDate& hoy);
// A measurement of a patient born on `nacimiento`.
QString errorMedicion(const Medicion& m, const QDate& nacimiento);
// The split of the energy: the three shares must add up to 100 %.
QString errorReparto(const Paciente& p);
