#include "app/ventanas.h"

#include "about/acerca_de.h"
#include "app/main.h"
#include "app/programa.h"
#include "diets/dieta.h"
#include "diets/lista_die.h"
#include "diets/objetivos.h"
#include "foods/alimento.h"
#include "foods/lista_alim.h"
#include "foods/marcas.h"
#include "maintenance/sistema.h"
#include "patients/ficha_pac.h"
#include "patients/lista_pac.h"
#include "patients/objetivos_pac.h"
#include "photos/fpreview.h"
#include "recipes/lista_rec.h"
#include "recipes/pasos.h"
#include "recipes/receta.h"
#include "reports/informe.h"
#include "widgets/errores.h"

QPointer<Tf_main> f_main;
QPointer<Tf_lst> f_lst;
QPointer<Tf_alim> f_alim;
QPointer<Tf_sis> f_sis;
QPointer<Tf_rlst> f_rlst;
QPointer<Tf_rec> f_rec;
QPointer<Tf_dlst> f_dlst;
QPointer<Tf_diet> f_diet;
QPointer<Tf_obj> f_obj;
QPointer<Tf_vpre> f_vpre;
QPointer<Tf_pasos> f_pasos;
QPointer<Tf_marc> f_marc;
QPointer<Tf_about> f_about;
QPointer<Tf_plst> f_plst;
QPointer<Tf_pac> f_pac;
QPointer<Tf_pobj> f_pobj;

namespace app
{

namespace
{

const char* const kConectada = "orbel_conectada";

// What a window asks of the window another reference names runs through the error report of
// the window that answers: a failure there never undoes what the asking window already did.
template <class Destino, class Accion>
void responder(const QPointer<Destino>& destino, Accion accion)
{
    if (destino)
        ui::protegido(destino, [&] { accion(*destino); });
}

void conectar(Tf_alim* editor)
{
    QObject::connect(editor, &Tf_alim::alimentoGuardado, editor, [](qint32 id, bool nuevo) {
        responder(f_lst, [&](Tf_lst& lista) { lista.mostrarAlimento(id, !nuevo); });
    });
}

void conectar(Tf_marc* marcas)
{
    QObject::connect(marcas, &Tf_marc::marcaAgregada, marcas,
                     [] { responder(f_alim, [](Tf_alim& editor) { editor.recargarMarcas(); }); });
}

void conectar(Tf_rec* editor)
{
    QObject::connect(editor, &Tf_rec::recetaGuardada, editor, [](qint32 id) {
        responder(f_rlst, [&](Tf_rlst& lista) { lista.mostrarReceta(id); });
    });
}

void conectar(Tf_diet* planificador)
{
    QObject::connect(planificador, &Tf_diet::dietaModificada, planificador,
                     [] { responder(f_dlst, [](Tf_dlst& lista) { lista.refrescarLista(); }); });
}

void conectar(Tf_pac* ficha)
{
    QObject::connect(ficha, &Tf_pac::pacienteGuardado, ficha, [](qint32 id) {
        responder(f_plst, [&](Tf_plst& lista) { lista.recargar(id); });
    });
    // The planner opens over the record, so closing it brings the record's diets up to date.
    QObject::connect(ficha, &Tf_pac::abrirDieta, ficha, [ficha](qint32 id, const QString& nombre) {
        f_diet = new Tf_diet(ficha);
        f_diet->abrirGuardada(id, nombre);
        mostrarModal(f_diet);
    });
    QObject::connect(ficha, &Tf_pac::nuevaDieta, ficha, [ficha](qint32 idPaciente) {
        f_diet = new Tf_diet(ficha);
        f_diet->abrirNuevaPara(idPaciente);
        mostrarModal(f_diet);
    });
}

// Points the reference at the window when it is of its class; true when it was.
template <class Clase> bool referir(QPointer<Clase>& referencia, QDialog* ventana)
{
    auto* v = qobject_cast<Clase*>(ventana);
    if (!v)
        return false;
    referencia = v;
    if constexpr (requires { conectar(v); }) {
        if (!v->property(kConectada).toBool()) {
            v->setProperty(kConectada, true);
            conectar(v);
        }
    }
    return true;
}

} // namespace

void registrarVentana(QDialog* ventana)
{
    referir(f_lst, ventana) || referir(f_alim, ventana) || referir(f_sis, ventana) ||
        referir(f_rlst, ventana) || referir(f_rec, ventana) || referir(f_dlst, ventana) ||
        referir(f_diet, ventana) || referir(f_vpre, ventana) || referir(f_pasos, ventana) ||
        referir(f_marc, ventana) || referir(f_about, ventana) || referir(f_obj, ventana) ||
        referir(f_plst, ventana) || referir(f_pac, ventana) || referir(f_pobj, ventana);
}

void crearVentanas()
{
    crearVentanaPrincipal();
    prepararTrasMostrar();
}

void crearVentanaPrincipal()
{
    // The database is opened and checked on another thread while the window is built: on a
    // machine with more than one core, the program is ready sooner.
    auto* conexion = new db::Conexion;
    conexion->setDatabase(archivoBaseDatos());
    conexion->conectarEnSegundoPlano();
    f_main = new Tf_main(conexion);
}

void prepararTrasMostrar()
{
    informes::registrarFuentes();
    if (!f_main)
        return;
    const auto crear = [](auto& referencia, auto* ventana) { referir(referencia, ventana); };
    crear(f_lst, new Tf_lst(f_main));
    crear(f_alim, new Tf_alim(f_main));
    crear(f_sis, new Tf_sis(f_main));
    crear(f_rlst, new Tf_rlst(f_main));
    crear(f_rec, new Tf_rec(f_main));
    crear(f_dlst, new Tf_dlst(f_main));
    crear(f_diet, new Tf_diet(f_main));
    crear(f_vpre, new Tf_vpre(f_main));
    crear(f_pasos, new Tf_pasos(f_main));
    crear(f_marc, new Tf_marc(f_main));
    crear(f_about, new Tf_about(f_main));
}

} // namespace app
