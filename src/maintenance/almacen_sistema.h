#pragma once

#include "database/conexion.h"
#include "maintenance/copia_seguridad.h"

#include <QDateTime>
#include <QString>

// Every statement of the maintenance tools: the foods whose reference quantity is zero, the
// emptying of the recipe and diet tables, and backup and restore of the whole database, which
// work on a second connection of their own to the live file, beside the program's one.
class AlmacenSistema
{
public:
    explicit AlmacenSistema(db::Conexion& conexion, const copia::Ajustes& ajustes = {});

    // Foods with a reference quantity of zero, from which no value can be scaled.
    int contarCantidadCero() const;
    // Gives each of them the quantity 1.
    void corregirCantidadCero();

    // What the database holds, as a confirmation names what would be lost.
    struct Cuentas {
        int alimentos = 0;
        int recetas = 0;
        int dietas = 0;
        int itemsConReceta = 0; // planned items that count a recipe
        int pacientes = 0;
        int dietasConPaciente = 0;
    };
    Cuentas cuentas() const;
    // The same, read on the second connection: while another program holds the database it
    // waits as a copy does, telling `progreso`, which may give the wait up.
    copia::Resultado cuentasEnEspera(Cuentas& cuentas, const copia::Progreso& progreso = {});

    // Deletes every recipe (with its ingredients and steps), every diet (with its items and its
    // own targets), or both, in one transaction, and numbers the next ones from 1 again. Planned
    // items of the recipes deleted keep only their text and kilocalories. Foods, brands and the
    // default targets stay. Emptying the patients deletes every record with its measurements
    // and hand-set targets; their diets stay, without a patient, as when one is deleted.
    void vaciar(bool recetas, bool dietas, bool pacientes = false);

    // Opens the second connection on the live file, never creating one; an open one stays.
    // False when the file cannot be opened. The copies below open it themselves, and fail
    // when it cannot be.
    bool abrirSegundaConexion();

    // A backup of the live database into BK_<moment>.sql beside it (with a number when that
    // name is taken); first removes what a killed copy left in the folder.
    copia::Resultado respaldar(const QDateTime& cuando, const copia::Progreso& progreso = {});
    // Copies and checks the chosen backup, ready to be restored.
    copia::Resultado prepararRestauracion(const QString& archivo, copia::Preparada& preparada,
                                          const copia::Progreso& progreso = {});
    // Saves the data about to be replaced into ANTES_DE_RESTAURAR_<moment>.sql beside the
    // database (named in Resultado::archivo), then puts the prepared copy over the database.
    // When the database could not be replaced, it is as it was and the saved copy is removed;
    // when it was, only the last few such saved copies are kept.
    copia::Resultado restaurar(const copia::Preparada& preparada, const QDateTime& cuando,
                               const copia::Progreso& progreso = {});

    // For a database that cannot be opened, which the program's connection does not hold:
    // checks a copy of the chosen backup and puts it in the database's place, keeping the file
    // it replaces as DANADA_<moment>.sqlite beside it (named in Resultado::archivo, empty when
    // there was no file).
    copia::Resultado restaurarEnLugar(const QString& archivo, const QDateTime& cuando,
                                      const copia::Progreso& progreso = {});

    // The folder of the live database, with a trailing separator, where backups are kept.
    QString carpetaDb() const;

private:
    copia::Resultado sinSegundaConexion() const;

    db::Conexion& m_con;
    copia::Ajustes m_ajustes;
    copia::ConexionDirecta m_sqll3;
};
