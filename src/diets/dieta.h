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

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <array>
#include <optional>

// The targets a diet of that patient (0: none) is judged by in place of the diet's: the patient's
// own, on today's date, unless the diet has targets of its own.
std::optional<Objetivos> objetivosDelPaciente(const AlmacenDietas& dietas, qint32 idDieta,
                                              qint32 idPaciente);

// The weekly diet planner. Recipes and foods are placed by portions into a week of seven days by
// five meals, kept in the work table while the window is open, and saved as a diet. It is opened
// in one of two modes, a new diet (abrirNueva) or a saved one (abrirGuardada), and its caption
// tells the user which. The grid and the day totals change only after the work table did, so the
// week saved is always the week shown. Every change of the week (an item added, a cell removed,
// cut, pasted or repeated) can be undone and redone while the window is open; a change that fails
// leaves the table, the grid and what can be undone as they were.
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
    // The page shown in the grid's area: the week, its nutrients, its energy split, its meals,
    // its notes.
    QTabBar* vistas;
    QStackedWidget* paginas;
    RejillaSemana* dieta;
    PanelNutrientes* nutrientes;
    // What the nutrients page counts: the whole day (0) or one meal (1 Desayuno to 5 Cena).
    QComboBox* verComida;
    PanelComidas* porComida;
    // The week's directions ("Indicaciones") and a note for each day, saved with the diet.
    QPlainTextEdit* indicaciones;
    std::array<QLineEdit*, 7> notasDia{};
    // What the grid's menu (the menu key, Shift+F10 or a right click) and keys do to the week.
    QAction* a_copiar;
    QAction* a_cortar;
    QAction* a_pegar;
    QAction* a_elegirDia;
    QAction* a_elegirComida;
    QAction* a_repetir;
    QAction* a_deshacer;
    QAction* a_rehacer;
    // The same week, for its minerals and for its vitamins, shown in place of the main
    // nutrients as chosen on their page.
    PanelNutrientes* minerales;
    PanelNutrientes* vitaminas;
    QStackedWidget* grupos;
    QComboBox* verGrupo;
    GraficoEnergia* energia;
    QPushButton* b_obj;
    // The patient the diet is for, or that it is for none.
    EtiquetaValor* paciente;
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
    // A new diet that starts from the week and the notes of a saved one, which stays as it is.
    void abrirDesde(qint32 idPlantilla);
    // A new diet for a patient, saved as theirs and judged by their targets.
    void abrirNuevaPara(qint32 idPaciente);
    qint32 idPaciente() const { return m_idPaciente; }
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

    // The chosen cells (the selection, or the cell with the focus) kept to be pasted.
    void copiar();
    // Copied, then emptied.
    void cortar();
    // The cells copied, placed from the cell with the focus in place of what they held: a whole
    // day goes to the focused day, a whole meal of the week to the focused meal.
    void pegar();
    // The chosen meals of the focused day placed in every other day, in place of what they held.
    void repetirEnTodosLosDias();
    void elegirDia();
    void elegirComida();
    void deshacer();
    void rehacer();
    int cambiosHechos() const { return m_hechos; }
    int cambiosDeshechos() const { return static_cast<int>(m_cambios.size()) - m_hechos; }
    // The notes as the window shows them.
    NotasDieta notas() const;
    void verComidaChange();

    // The week's nutrients and the targets read again (after the targets were edited).
    void mostrarNutrientes();

signals:
    // A saved diet was written again; the diet list shows it as it now is.
    void dietaModificada();

protected:
    void FormActivate() override;
    void FormClose() override;
    void changeEvent(QEvent* e) override;
    bool eventFilter(QObject* objeto, QEvent* e) override;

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
    void construirAcciones();
    QWidget* paginaNotas();
    void mostrarNotas(const NotasDieta& notas);
    // The items the week holds in the given cells, in week order.
    QList<ItemDieta> itemsDe(const QList<Celda>& celdas) const;
    QList<Celda> celdasElegidas() const;
    // The given cells emptied and filled with the items, as one change that can be undone.
    void cambiar(const QList<Celda>& celdas, const QList<ItemDieta>& items);
    void habilitarAcciones();
    std::optional<QString> motivoParaNoAgregar() const;
    void guardarNueva(const QString& nombre, const QDateTime& fecha);
    void guardarExistente(const QString& nombre, const QDateTime& fecha);
    void guardado();
    void mostrarInfo(const QString& texto);
    void pasarASiguienteComida(int dia, int comida);
    void elegirUnidades(const QList<UnidadAlimento>& unidades);
    void olvidarEleccion();
    // The patient's name shown and their targets read, for the diet's patient.
    void leerPaciente();
    // The targets the week is judged by, those of `estado` unless others take their place.
    Objetivos objetivosDe(const EstadoSemana& estado) const;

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
    // The saved diet a new one starts from; 0: none.
    qint32 m_plantilla = 0;
    // The week as the work table last held it.
    EstadoSemana m_estado;
    NotasDieta m_notasGuardadas{};
    // One change of the week: the cells it touched, with their items before and after it.
    struct CambioSemana {
        QList<Celda> celdas;
        QList<ItemDieta> antes;
        QList<ItemDieta> despues;
    };
    // Every change since the opening; the first m_hechos are done, the rest undone.
    QList<CambioSemana> m_cambios;
    int m_hechos = 0;
    // The cells last copied and the items they held.
    struct Copia {
        QList<Celda> celdas;
        QList<ItemDieta> items;
    };
    std::optional<Copia> m_copia;
    qint32 m_idPaciente = 0;
    // The targets of the diet's patient, when it has one and the diet has none of its own.
    std::optional<Objetivos> m_objetivosPaciente;
};
