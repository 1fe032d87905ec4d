#pragma once

#include "database/query.h"
#include "foods/almacen_alimentos.h"
#include "foods/unidades.h"
#include "recipes/almacen_recetas.h"
#include "recipes/ingredientes.h"
#include "widgets/caja_busqueda.h"
#include "widgets/caja_numero.h"
#include "widgets/etiqueta_valor.h"
#include "widgets/rejilla.h"
#include "widgets/ventana.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTableWidget>
#include <QVariant>
#include <optional>

class CajaFoto;
class QGridLayout;

// The recipe editor: name, note, photo, ingredients with their scaled values and totals, and the
// step-by-step text. It is opened in one of two modes: abrirNueva starts a new recipe,
// abrirGuardada shows one the recipe store loaded. The ingredients are edited in the work table
// rtemp and written to the recipe on save.
class Tf_rec : public Ventana
{
    Q_OBJECT
public:
    explicit Tf_rec(QWidget* owner = nullptr);

    // The client area the window was designed for; it is not resizable.
    static constexpr int kAncho = 841;
    static constexpr int kAlto = 585;
    // The most servings a recipe is said to yield: a pot for a canteen.
    static constexpr int kMaxRinde = 999;

    db::Query* qings;
    db::Query* qlista;

    CajaNumero* id;
    QLineEdit* rnom;
    // How many servings the recipe yields ("Rinde N porciones").
    CajaNumero* rinde;
    QLabel* cfoto;
    CajaFoto* timg;

    // Ingredient panel.
    CajaNumero* ida;
    CajaBusqueda* lst_ing;
    // The quantity, counted in the unit the box beside it shows.
    CajaNumero* can;
    QComboBox* uni;
    CajaNumero* mu;
    QPushButton* b_add;
    QLineEdit* tap;
    CajaNumero *en, *ca, *ch, *az, *pr, *co, *fi, *so, *gt, *gs, *gm, *gp, *po;
    CajaNumero *cl, *o3, *o9, *o11, *o12, *o10, *o13;

    // Ingredient list.
    EtiquetaValor* cin;
    Rejilla* ilista;
    QPushButton* b_up;
    QPushButton* b_down;
    QPushButton* b_del;
    QLineEdit* rnota;

    // Totals.
    CajaNumero *tca, *tch, *taz, *tpr, *tgt, *tgs, *tgm, *tgp, *tco, *tso, *tfi, *tpo;
    // The totals of the vitamins and minerals, one row each.
    QTableWidget* tmicro;
    // The list area shows the ingredients or those totals.
    QTabBar* vistaLista;
    QStackedWidget* paginasLista;
    // The ingredient's box and the total's box of each nutrient a recipe carries, by position;
    // those the editor does not place by name follow the others.
    std::array<CajaNumero*, ingredientes::kNutrientes> m_cajasPanel{};
    std::array<CajaNumero*, ingredientes::kNutrientes> m_cajasTotales{};
    QList<CajaNumero*> m_panelAgregadas;
    QList<CajaNumero*> m_totalesAgregadas;

    QPushButton* b_pasos;
    QPushButton* b_save;
    QPushButton* b_imp;

    // The step text as last loaded, stored or handed back by the step window; printed.
    QString pasos;

    // A new recipe, with the default picture: what an opener does before showing the window.
    void abrirNueva();
    // Fills the window with a recipe the store loaded (its ingredients already in the work
    // table), points the shared photo pair at its photo and puts it in saved-recipe mode. A photo
    // that cannot be read shows the default picture.
    void abrirGuardada(const RecetaCargada& carga);
    Modo modo() const { return m_modo; }
    bool recetaNueva() const { return m_modo == Modo::Nueva; }
    // Steps stored while the recipe is new: kept for printing and written by the first save.
    void guardarPasosConLaReceta(const QString& texto);
    // The name, note, photo, ingredients or steps changed since the window opened or last saved.
    bool hayCambios() const override;

    // The work table as the grid, the count, the next position and the totals show it.
    void vaciarTabla();
    void refrescarTabla();
    void mostrarTabla(const ingredientes::Totales& t);
    void resetPanel();
    int siguienteOrden() const { return m_siguiente; }

    void lst_ingChange();
    void lst_ingEditingDone();
    void canChange();
    void uniChange();
    // The quantity in the food's reference unit (grams or ml): what the ingredient stores.
    double gramos() const;
    void canClick();
    void muClick();
    void muEditingDone();
    void b_addClick();
    void b_delClick();
    void b_upClick();
    void b_downClick();
    void ilistaEnter();

    void b_saveClick();
    void b_pasosClick();
    void cfotoClick();
    void timgClick();
    void b_impClick();
    // Values of the recipe sheet's variables; an unknown name gets none.
    QVariant repoGetValue(const QString& name) const;

signals:
    void recetaGuardada(qint32 idRec);

protected:
    void FormActivate() override;
    void FormClose() override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    QLayout* crearCabecera();
    QWidget* crearPanel();
    QLayout* crearLista();
    QLayout* crearTotales();
    void ordenDeTeclado();
    void conectarEventos();
    CajaNumero* cajaValor(QGridLayout* grilla, int fila, int columna, const QString& rotulo,
                          int decimales);

    std::array<CajaNumero*, ingredientes::kNutrientes> cajasPanel() const;
    QTableWidget* crearTotalesMicro();
    void mostrarTotalesMicro(const ingredientes::Totales& t);
    void mostrarValores(const ingredientes::Valores& v);
    ingredientes::Valores valoresPara(double cantidad) const;
    void ponerUnidades();
    void elegirUnidad(int indice);
    double pesoUnidad() const;
    bool alimentoElegido();
    std::optional<QString> motivoParaNoAgregar();
    void marcarCambio();
    void moverFila(int paso);
    Receta recetaEnPantalla() const;
    void marcarSinCambios();
    void pasarAGuardada(qint32 idRec);
    // The mode with the caption and the save button's text that show it.
    void ponerModo(Modo modo);
    QWidget* crearFoto();

    AlmacenRecetas m_almacen;
    AlmacenAlimentos m_alimentos;
    // An editor no opener put in a mode shows what it holds as saved.
    Modo m_modo = Modo::Guardada;
    int m_siguiente = 1;
    // The ingredients were added to, removed or moved since the window opened or last saved: an
    // update then rewrites them, and closing the window would lose them.
    bool m_cambios = false;
    bool m_abierta = false;
    bool m_reseteando = false;
    std::optional<QString> m_pasosPendientes;
    // The units of the food the panel shows, in the unit box's order, and the one the quantity
    // counts in (-1 with none).
    QList<unidades::Unidad> m_unidades;
    int m_unidad = -1;
    // The recipe as last opened or saved, to tell what the user changed since.
    Receta m_guardada;
};
