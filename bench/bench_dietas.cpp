// Timings of the diet planner: opening it over a catalogue of 100,000 foods, and loading and
// saving a diet of 35 items.
#include "fixture.h"

#include "app/main.h"
#include "database/query.h"
#include "diets/dieta.h"

#include <QApplication>
#include <QElapsedTimer>
#include <cstdio>

namespace
{
constexpr int kAlimentos = 100000;
constexpr int kItems = 35;

int dietaDe35Items()
{
    db::Transaccion t(*f_main->conex);
    db::Query q(*f_main->conex);
    q.setSQL(QStringLiteral("INSERT INTO dietas(dnom,fec) VALUES('SEMANA','2024-01-01 00:00:00')"));
    q.execSQL();
    for (int i = 0; i < kItems; ++i) {
        const int dia = i % 7 + 1;
        const int comida = i / 7 + 1;
        q.close();
        q.setSQL(QStringLiteral("INSERT INTO die_detalle(id_die,fil,col,dia,comida,can,kcal) "
                                "VALUES(1,:F,:C,:D,'PLATO (250,0)',1,250)"));
        q.paramSmallInt(QStringLiteral("F"), static_cast<qint16>(comida));
        q.paramSmallInt(QStringLiteral("C"), static_cast<qint16>(dia));
        q.paramString(QStringLiteral("D"), Tf_diet::kDias.at(dia - 1));
        q.execSQL();
    }
    t.commit();
    return 1;
}

Tf_diet* abrir(const QString& titulo, int id)
{
    f_diet = new Tf_diet(f_main);
    f_diet->setWindowTitle(titulo);
    f_diet->dnom->setText(QStringLiteral("semana"));
    f_diet->id->setValue(id);
    f_diet->show();
    f_diet->activar();
    return f_diet;
}

double ms(const QElapsedTimer& t)
{
    return static_cast<double>(t.nsecsElapsed()) / 1e6;
}
} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Entorno e;

    QElapsedTimer t;
    t.start();
    e.catalogoGrande(kAlimentos);
    std::printf("catálogo de %d alimentos, en una transacción: %.1f ms\n", kAlimentos, ms(t));

    for (int vez = 1; vez <= 3; ++vez) {
        t.restart();
        Tf_diet* d = abrir(Tf_diet::kTituloNueva, 0);
        std::printf("abrir el planificador (vez %d): %.1f ms\n", vez, ms(t));
        d->close();
        delete d;
    }

    {
        // The share of the opening spent reading the food list itself.
        db::Query q(*f_main->conex);
        t.restart();
        q.setSQL(QStringLiteral("SELECT * FROM alimentos ORDER BY anom ASC"));
        q.open();
        std::printf("de ello, leer la lista de alimentos: %.1f ms\n", ms(t));
    }
    const int id = dietaDe35Items();
    t.restart();
    Tf_diet* d = abrir(Tf_diet::kTituloGuardada, id);
    std::printf("abrir y cargar una dieta de %d items: %.1f ms\n", kItems, ms(t));

    // A change makes the save delete and rewrite every item.
    d->semana->setCurrentIndex(0);
    d->dieta->setCeldaActual(1, 1);
    d->b_delClick();
    d->dieta->setCeldaActual(7, 5);
    t.restart();
    d->b_saveClick();
    std::printf("guardar la dieta cambiada (%d items reescritos): %.1f ms\n",
                e.contar(QStringLiteral("die_detalle")), ms(t));
    return 0;
}
