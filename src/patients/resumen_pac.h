#pragma once

#include "patients/objetivos_paciente.h"
#include "patients/paciente.h"
#include "reports/informe.h"

// The patient's summary on one sheet: the record and clinical notes, the last measurements with
// the chart of weight and BMI, the energy needs step by step and the daily targets.
namespace resumen_paciente
{

// How many of the latest measurements the sheet lists; the chart shows them all.
constexpr int kUltimasMediciones = 6;

// "Paciente 12 - ANA PÉREZ".
QString titulo(const Paciente& p);

// `profesional` is who signs the sheet (name, registration, practice), printed under the date
// when given.
informes::Informe preparar(const Paciente& p, const QList<Medicion>& mediciones,
                           const ObjetivosPaciente& objetivos, const QDate& hoy,
                           const QString& profesional = {});

} // namespace resumen_paciente
