#pragma once

#include "database/conexion.h"

#include <QString>

// What the printed sheets follow besides their data, kept with the user's other choices in the
// database (so a backup carries them): who signs every sheet, the paper the sheets laid out by
// code print on, and how the week is printed for the patient.
namespace impresion
{

struct Profesional {
    QString nombre;      // "Lic. Ana Pérez"
    QString matricula;   // the registration number, as the professional writes it
    QString consultorio; // the practice: its name, address or telephone
    bool operator==(const Profesional&) const = default;
};

enum class Papel { A4, Legal };

struct Opciones {
    Profesional profesional;
    Papel papel = Papel::Legal;
    // The week shows each item's kilocalories; a week for the patient to take home may not.
    bool kcalPorItem = true;
    // Each cell of the week ends in its meal's kilocalories.
    bool totalesPorComida = false;
    bool operator==(const Opciones&) const = default;
};

// The choices kept, or the defaults: on a read-only file older than kept choices, always.
Opciones leer(db::Conexion& con);
// Keeps every choice, in one transaction; texts trimmed.
void guardar(db::Conexion& con, const Opciones& opciones);

// "Lic. Ana Pérez - Matrícula 1234 - Consultorio del Centro": the parts given, in that order;
// empty when none is.
QString firma(const Profesional& profesional);

} // namespace impresion
