// Times the opening and the saving of a recipe of 255 ingredients with 100,000 foods in the
// catalogue, through the real windows on a database file in a temporary folder.
#include "fixture.h"

#include "app/main.h"
#include "app/programa.h"
#include "database/query.h"
#include "recipes/lista_rec.h"
#include "recipes/receta.h"

#include <QApplication>
#include <QElapsedTimer>
#include <cstdio>

namespace
{
constexpr int kAlimentos = 100000;
constexpr int kIngredientes = 255;

// The work table of a new recipe holding the first 255 foods, as the editor would have it.
void llenarTabla(Tf_rec* r)
{
    db::Transaccion t(ui::conex());
    db::Query q(ui::conex());
    q.setSQL("INSERT INTO rtemp(nro,id_al,anom,grs,ene,cal,ch,pro,fib,sod,pot) "
             "SELECT id_al, id_al, anom, 150, ene*1.5, cal*1.5, ch*1.5, pro*1.5, fib*1.5, "
             "sod*1.5, pot*1.5 FROM alimentos WHERE id_al<=:N");
    q.paramInteger("N", kIngredientes);
    q.execSQL();
    t.commit();
    r->refrescarTabla();
}

double ms(const QElapsedTimer& t)
{
    return t.nsecsElapsed() / 1e6;
}
} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Entorno e;
    QElapsedTimer reloj;

    reloj.start();
    e.catalogoGrande(kAlimentos);
    std::printf("catalogue of %d foods inserted in one transaction: %8.1f ms\n", kAlimentos,
                ms(reloj));

    f_rlst = new Tf_rlst(f_main);
    f_rlst->activar();
    double abrirNueva = 0, guardarNueva = 0, hastaMostrar = 0, guardarEditada = 0;

    e.dialogos.alMostrar = [&](QDialog* d) {
        abrirNueva = ms(reloj);
        auto* r = static_cast<Tf_rec*>(d);
        r->rnom->setText("receta grande");
        llenarTabla(r);
        reloj.restart();
        r->b_saveClick();
        guardarNueva = ms(reloj);
    };
    reloj.restart();
    f_rlst->b_newClick();

    e.dialogos.alMostrar = [&](QDialog* d) {
        hastaMostrar = ms(reloj);
        auto* r = static_cast<Tf_rec*>(d);
        // A move marks the ingredients changed, so the save rewrites all 255 rows.
        r->qlista->last();
        r->b_upClick();
        reloj.restart();
        r->b_saveClick();
        guardarEditada = ms(reloj);
    };
    f_rlst->qlista->first();
    reloj.restart();
    f_rlst->b_openClick();

    // The editor's first activation opens the food lookup; timed alone it tells the load's own
    // share (load query, work table written in one transaction, steps, refresh).
    auto* soloActivar = new Tf_rec(f_main);
    soloActivar->setWindowTitle("Viendo Receta Seleccionada");
    reloj.restart();
    soloActivar->activar();
    const double activacion = ms(reloj);

    // Reference: the same 255 work-table rows written one commit each, as without a transaction.
    db::Query q(ui::conex());
    reloj.restart();
    for (int i = 1; i <= kIngredientes; ++i) {
        q.setSQL("INSERT INTO rtemp(nro,id_al,anom,grs) VALUES(:NR,:ID,'X',1)");
        q.paramSmallInt("NR", static_cast<qint16>(i));
        q.paramInteger("ID", 1000000 + i);
        q.execSQL();
    }
    const double sinTransaccion = ms(reloj);

    const int filas = e.valor("SELECT COUNT(*) FROM rec_detalle").toInt();
    std::printf("new editor opened (predicted id, food lookup of %d foods): %8.1f ms\n", kAlimentos,
                abrirNueva);
    std::printf("first save of a %d-ingredient recipe:                   %8.1f ms\n", kIngredientes,
                guardarNueva);
    std::printf("recipe load from the list until the editor is shown:    %8.1f ms\n", hastaMostrar);
    std::printf("  of which the editor's first activation (food lookup):  %8.1f ms\n", activacion);
    std::printf("  so the load of the 255 ingredients and steps:          %8.1f ms\n",
                hastaMostrar - activacion);
    std::printf("save of the loaded recipe, %d ingredients rewritten:   %8.1f ms\n", kIngredientes,
                guardarEditada);
    std::printf("reference: %d rows written with one commit each:        %8.1f ms\n", kIngredientes,
                sinTransaccion);
    std::printf("rec_detalle rows: %d, errors reported: %lld\n", filas,
                static_cast<long long>(e.dialogos.errores.size()));
    return filas == kIngredientes && e.dialogos.errores.isEmpty() ? 0 : 1;
}
