#pragma once

#include "database/query.h"
#include "diets/almacen_dietas.h"
#include "diets/panel_nutrientes.h"
#include "diets/rejilla_semana.h"
#include "reports/informe.h"
#include "widgets/caja_busqueda.h"
#include "widgets/caja_numero.h"
#include "widgets/etiqueta_valor.h"
#include "widgets/ventana.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <array>
#include <optional>

// The weekly diet planner. Recipes and foods are placed by portions into a week of seven days by
// five meals, kept in the work table while the window is open, and saved as a diet. It is opened
// in one of two modes, a new diet (abrirNueva) or a saved one (abrirGuardada), and its caption
// tells the user which. The grid and the day totals change only after the work table did, so the
// week saved is always the week shown.
class Tf_diet : public Ventana
{
    Q_OBJECT
public:
    explicit Tf_diet(QWidget* owner = nullptr);

    static const QString kTituloNueva;
    static const QString kTituloGuardada;
    // Day names (Monday first) and meal names, as the lists show and the diet stores them.
    static const QStringList kDias;
    static const QStringList kComidas;

    // "NAME (1.234,5)": what a cell showed for an item before items named their unit.
    static QString textoItem(const QString& nombre, double kcal);
    // "MARGARINA 1 cucharadita (33,7)": what a cell shows for one item.
    static QString textoItem(const QString& nombre, double cantidad, const QString& unidad,
                             double kcal);
    // A stored diet name: on one line, blanks and control characters trimmed, a to z in
    // capitals.
    static QString nombreGuardado(const QString& texto);
    // The most portions of one item: more than anyone eats at one meal, and the product with a
    // recipe's kilocalories stays far within what a total can show.
    static constexpr double kMaxPorciones = 100;
    // The most grams (or ml) of one item: a few kilograms, for the same reason.
    static constexpr double kMaxGramos = 5000;

    db::Query* qrecs;
    db::Query* qalims;

    CajaNumero* id;
    QLineEdit* dnom;
    CajaNumero* plu;
    CajaNumero* pma;
    CajaNumero* pmi;
    CajaNumero* pju;
    CajaNumero* pvi;
    CajaNumero* psa;
    CajaNumero* pdo;
    QFrame* Shape1;
    QComboBox* semana;
    QComboBox* comidas;
    EtiquetaValor* ainfo;
    CajaBusqueda* lst_rec;
    CajaBusqueda* lst_ali;
    CajaNumero* can;
    QComboBox* uni;
    CajaNumero* kcal;
    QPushButton* b_add;
    QPushButton* b_del;
    // The page shown in the grid's area: the week, its nutrients, its energy split.
    QTabBar* vistas;
    QStackedWidget* paginas;
    RejillaSemana* dieta;
    PanelNutrientes* nutrientes;
    GraficoEnergia* energia;
    QPushButton* b_obj;
    QPushButton* b_save;
    QPushButton* b_imp;
    QPushButton* b_pdf;
    QPushButton* b_compras;
    QPushButton* b_planilla; // its menu: the week, or its nutrients per day, to a spreadsheet

    // A new diet, saved by inserting it: what an opener does before showing the window.
    void abrirNueva();
    // The saved diet of that key and name, which the window loads when it opens and saving
    // writes again.
    void abrirGuardada(qint32 idDieta, const QString& nombre);
    Modo modo() const { return m_modo; }

    // Kilocalories of one unit (as the unit box says) of the recipe or food last chosen.
    double baseKcal() const { return m_baseKcal; }
    // True once an item was added or removed since the window opened.
    bool cambiado() const { return m_cambiado; }
    // An item added or removed, the name edited, or a new diet given its own targets, and not
    // saved yet.
    bool hayCambios() const override;
    // The total box of a day, 1 (Monday) to 7 (Sunday).
    CajaNumero* totalDia(int dia) const { return m_totales.at(dia - 1); }

    void FormWindowStateChange();
    void dietaClick();
    void lst_recSelect();
    void lst_recEditingDone();
    void lst_aliChange();
    void lst_aliSelect();
    void lst_aliEditingDone();
    void canEditingDone();
    void uniChange();
    void b_addClick();
    void b_delClick();
    void b_objClick();
    void b_saveClick();
    void b_impClick();
    void b_pdfClick();
    void b_comprasClick();
    void exportarSemana();
    void exportarNutrientes();

    // The week's nutrients and the targets read again (after the targets were edited).
    void mostrarNutrientes();

signals:
    // A saved diet was written again; the diet list shows it as it now is.
    void dietaModificada();

protected:
    void FormActivate() override;
    void FormClose() override;
    void changeEvent(QEvent* e) override;

private:
    informes::Informe hojaSemana();
    // The targets the week is checked against.
    Objetivos objetivos() const;
    void construirControles();
    void disponer();
    void conectarEventos();
    void escribirTitulos();
    void prepararSemana();
    void asegurarSemana();
    void mostrarSemana(const EstadoSemana& estado);
    void mostrarTotales(const EstadoSemana& estado);
    std::optional<QString> motivoParaNoAgregar() const;
    void guardarNueva(const QString& nombre, const QDateTime& fecha);
    void guardarExistente(const QString& nombre, const QDateTime& fecha);
    void guardado();
    void mostrarInfo(const QString& texto);
    void pasarASiguienteComida(int dia, int comida);
    void elegirUnidades(const QList<UnidadAlimento>& unidades);
    void olvidarEleccion();

    AlmacenDietas m_almacen;
    // A planner no opener put in a mode shows what it holds as saved.
    Modo m_modo = Modo::Guardada;
    std::array<CajaNumero*, 7> m_totales{};
    double m_baseKcal = 0;
    // What the unit box offers for the chosen food (empty for a recipe or no choice), and the
    // food itself.
    QList<UnidadAlimento> m_unidades;
    std::optional<AlimentoPlan> m_alimento;
    bool m_cambiado = false;
    // The opening steps ran to their end; later activations change nothing.
    bool m_abierta = false;
    // The work table holds this opening's week. Until it does, nothing is added, removed or
    // saved: a week left in the table by an earlier opening must never reach a saved diet.
    bool m_semanaLista = false;
    // The name as it was opened or last saved.
    QString m_nombreGuardado;
    // The saved items' kilocalories were brought up to date at the opening: saving writes them.
    bool m_puestaAlDia = false;
    // A new diet's own targets, chosen before it is saved; none: it follows the defaults.
    std::optional<Objetivos> m_objetivosNueva;
};
