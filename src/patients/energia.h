#pragma once

#include "patients/paciente.h"

#include <QList>
#include <QString>
#include <optional>

// A patient's daily energy needs, step by step: resting energy by one of the equations, times the
// physical activity level, plus the daily change that the weekly goal asks for. Every step keeps
// the numbers it was computed from, so the window can show how the figure came about.

// The energy of one kilogram of body weight lost or gained, in kcal.
constexpr double kKcalPorKg = 7700;
// The adult age from which Mifflin-St Jeor and Harris-Benedict hold.
constexpr int kEdadAdulta = 18;

// What the calculation is done for.
struct DatosEnergia {
    Sexo sexo = Sexo::Mujer;
    int edad = 0;
    double pesoKg = 0;
    double tallaCm = 0;
    double actividad = 1.55;
    MetaPeso meta = MetaPeso::Mantener;
    double kgPorSemana = 0;
};
// The data of a record, its age on `hoy` and the given weight.
DatosEnergia datosEnergia(const Paciente& p, double pesoKg, const QDate& hoy);

// One line of the calculation as the window shows it: "Gasto en reposo", "10 × 60 + 6,25 × 165 −
// 5 × 30 − 161", 1320,25.
struct PasoEnergia {
    QString titulo;
    QString calculo;
    double kcal = 0;
};

struct Energia {
    Ecuacion ecuacion = Ecuacion::MifflinStJeor;
    double reposo = 0;    // kcal/day
    double actividad = 0; // the level applied
    double total = 0;     // reposo × actividad
    double ajuste = 0;    // kcal/day the goal adds (negative to lose weight)
    double objetivo = 0;  // total + ajuste: the energy target
    // The target is under the resting energy: it stands, with `aviso` saying so.
    bool bajoReposo = false;
    QString aviso;
    QList<PasoEnergia> pasos; // resting, total, goal, in that order
};

// "Mifflin-St Jeor", "Harris-Benedict (Roza y Shizgal, 1984)", "FAO/OMS/UNU (2004)".
QString nombreEcuacion(Ecuacion e);
// The equations valid at an age, the default first: adults all three, under 18 only the
// FAO/WHO/UNU bands.
QList<Ecuacion> ecuacionesPara(int edad);
// The chosen equation when valid at that age, else the first valid one.
Ecuacion ecuacionPara(Ecuacion elegida, int edad);

// Resting energy in kcal/day, with its calculation written out. Throws db::Error when the
// equation does not hold at that age.
PasoEnergia reposo(Ecuacion e, const DatosEnergia& d);

// The words of an activity level: "sedentario o ligero" (1,40–1,69), "activo" (1,70–1,99),
// "vigoroso" (2,00–2,40), and outside those bands "por debajo de sedentario" / "por encima de
// vigoroso".
QString nivelDeActividad(double actividad);

// The daily change of energy for a goal: −rate × 7.700 / 7 to lose, + to gain, 0 to keep.
double ajusteDiario(MetaPeso meta, double kgPorSemana);

// Every step; throws db::Error as `reposo` does.
Energia calcularEnergia(Ecuacion e, const DatosEnergia& d);
