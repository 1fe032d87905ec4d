#pragma once

#include "database/query.h"
#include "foods/almacen_alimentos.h"
#include "photos/caja_foto.h"
#include "widgets/caja_busqueda.h"
#include "widgets/caja_numero.h"
#include "widgets/etiqueta_valor.h"
#include "widgets/ventana.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <optional>

// The food editor: one food with its brand, portion, reference quantity, nutrient table and
// photo. It is opened in one of two modes: abrirNuevo starts a food that saving inserts,
// abrirGuardado shows a stored one that saving updates. The header `ainfo` tells the user which.
class Tf_alim : public Ventana
{
    Q_OBJECT
public:
    explicit Tf_alim(QWidget* owner = nullptr);

    static inline const QString kModoNuevo = QStringLiteral("Cargando nuevo Alimento");
    static inline const QString kModoExistente = QStringLiteral("Viendo Alimento Seleccionado");

    db::Query* qmarcas;

    QLabel* ainfo;
    QPushButton* cfoto;
    CajaFoto* timg;

    CajaNumero* id;
    QLineEdit* nom;
    CajaNumero* idm;
    CajaBusqueda* lst_marcas;
    QPushButton* b_madd;
    QLineEdit* porc;
    CajaNumero* can;

    CajaNumero* ene;
    CajaNumero* cal;
    CajaNumero* ch;
    CajaNumero* az;
    CajaNumero* pro;
    CajaNumero* fi;
    CajaNumero* so;
    CajaNumero* gt;
    CajaNumero* gs;
    CajaNumero* gm;
    CajaNumero* gp;
    CajaNumero* gr;
    CajaNumero* co;
    CajaNumero* po;
    // The available carbohydrate of the figures typed, beside the stored one.
    EtiquetaValor* disponibles;
    // The box of each nutrient, by position in the nutrient table; those the form does not place
    // by name follow the others, in the order of the table.
    std::array<CajaNumero*, kNutrientes> m_cajas{};
    // The nutrition table on one page, the vitamins and minerals on the other.
    QTabWidget* paginas;
    QList<CajaNumero*> m_cajasMicro;
    QList<CajaNumero*> m_cajasAgregadas;

    // Household measures: kept here until the food is saved, then stored with it.
    QListWidget* lmed;
    QLineEdit* mnom;
    CajaNumero* mgrs;
    QPushButton* b_madd_med;
    QPushButton* b_mcambiar;
    QPushButton* b_mquitar;

    QPushButton* b_save;
    QPushButton* b_imp;

    // The measures as the list shows them, added, renamed and removed ones included.
    const QList<Medida>& medidas() const { return m_medidas; }

    Modo modo() const { return m_modo; }
    bool modoNuevo() const { return m_modo == Modo::Nueva; }

    // A new food: what an opener does before showing the window.
    void abrirNuevo();
    // Fills the boxes with the stored food, points the shared photo pair at its photo and shows
    // it: what an opener does before showing a saved food.
    void abrirGuardado(qint32 idAl);
    // Reloads the brand lookup, so a brand just added in the brands window can be chosen.
    void recargarMarcas();
    // Shows a stored photo; a missing or unreadable file shows the placeholder picture instead,
    // so a lost file never keeps the user out of a food.
    void mostrarFoto(const QString& ruta);

    // Any box, the brand or the photo changed since the food was opened or saved, a figure
    // typed and not yet committed included.
    bool hayCambios() const override;

    // kJ from kcal: K x 4.184 to the nearest whole number, an exact half to the even one. K is
    // first brought into the kcal box's range, so the energy never overflows.
    static qint32 kilojulios(double kcal);

    void calChange();
    void mostrarDisponibles();
    void b_saveClick();
    void b_maddClick();
    void lst_marcasSelect();
    void lst_marcasEditingDone();
    void cfotoClick();
    void timgClick();
    void b_impClick();
    void lmedChange();
    void b_madd_medClick();
    void b_mcambiarClick();
    void b_mquitarClick();

signals:
    // The food was stored; `nuevo` when it was inserted rather than updated.
    void alimentoGuardado(qint32 idAl, bool nuevo);

protected:
    void FormActivate() override;
    void FormClose() override;

private:
    // The mode with the header and the save button's text that show it.
    void ponerModo(Modo modo);
    void cargarAlimento(qint32 idAl);
    QWidget* crearCabecera();
    QWidget* crearDatos();
    QWidget* crearTablaNutricional();
    QWidget* crearMedidas();
    void mostrarMedidas(int fila);
    // The measure the name and weight boxes hold, or nothing (after a message) when one is
    // missing.
    std::optional<Medida> medidaEscrita();
    void ordenTeclado();
    void conectarEventos();
    void predecirId();
    QString nombreMarca(int idMarca);
    // The brand the box names: the one chosen while it shows that one's name or nothing, the one
    // of the name typed, or the only one whose name holds what is typed. Nothing, after a
    // message, when no brand or more than one does.
    std::optional<qint32> marcaEscrita();
    // Chooses the brand the box names, if any, and shows in the box the brand chosen; false
    // when the box named none.
    bool tomarMarcaEscrita();
    // The food as the boxes hold it (committed values), with the photo in use.
    Alimento formulario() const;
    void mostrar(const Alimento& a);
    // The box of each nutrient, by position in the nutrient table.
    std::array<CajaNumero*, kNutrientes> cajasNutrientes() const;

    AlmacenAlimentos m_almacen;
    // An editor no opener put in a mode shows what it holds as saved.
    Modo m_modo = Modo::Guardada;
    // What the boxes held when the food was opened or last saved; unset until then.
    std::optional<Alimento> m_inicial;
    // The cholesterol last shown, in the grams stored and the mg its box shows.
    struct {
        double gramos = 0;
        double mg = 0;
    } m_colesterol;
    QList<Medida> m_medidas;
    QList<Medida> m_medidasIniciales;
    QWidget* m_cajaMedidas = nullptr;
};
