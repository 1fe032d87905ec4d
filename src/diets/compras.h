#pragma once

#include "diets/almacen_dietas.h"
#include "reports/informe.h"
#include "widgets/ventana.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <functional>
#include <optional>

// The week's shopping list: how its foods are grouped and written, on the screen, on paper and
// as plain text.
namespace compras
{

enum class Agrupar { Seccion, PrimeraPalabra, Marca };

// Where a food is bought: a section of the shop (data/catalogo/secciones.tsv), and whether it is
// asked for by weight there (meat, fish, cereals, legumes) rather than by units.
struct Seccion {
    QString nombre;
    int orden = 0; // the sections are walked in this order
    bool porPeso = false;
};
// The section of a catalogue food, or of the catalogue's foods that start with the same word;
// "Otros", last, for a food like none of them.
Seccion seccionDe(const QString& alimento);

struct Grupo {
    QString nombre;
    QList<Compra> compras;
};

// Groups by section in the shop's order, or by name; each by its foods' names.
QList<Grupo> agrupar(const QList<Compra>& compras, Agrupar como);
// What to ask for: whole units of a measure that is counted, rounded up ("2 pechugas enteras
// (354 g)"); otherwise, and for what is bought by weight, grams or kilos ("1,25 kg"), or ml and
// litres.
QString cantidad(const Compra& compra);
// "1 vez", "3 veces": how often an item without known food is planned.
QString veces(int n);
// What a food of that stored name is to buy (id 0), or the food of that identifier.
using BuscarAlimento =
    std::function<std::optional<AlimentoCompra>(qint32 id, const QString& nombre)>;
// The list with each cooked food the catalogue knows the raw food of (data/catalogo/crudos.tsv)
// bought raw, when that food is in the database: as much as holds the protein the cooked food
// planned holds, for cooking takes or gives water, not protein. Added to the raw food's own row
// when the week plans it too.
ListaCompras enCrudo(const ListaCompras& lista, const BuscarAlimento& buscar);
// The list as plain text, a line per food, for the clipboard.
QString texto(const QString& titulo, const QList<Grupo>& grupos,
              const QList<CompraDesconocida>& desconocidas);
informes::Informe hoja(const QString& titulo, const QList<Grupo>& grupos,
                       const QList<CompraDesconocida>& desconocidas,
                       QPageSize::PageSizeId tamano = QPageSize::Legal);

inline const QString kSinAlimento = QStringLiteral("Sin alimento conocido (no se suman)");

} // namespace compras

class Tf_compras : public Ventana
{
    Q_OBJECT
public:
    explicit Tf_compras(QWidget* owner = nullptr);

    // `titulo` names the diet ("Dieta 12 - SEMANA DE INVIERNO").
    void mostrar(const QString& titulo, const ListaCompras& lista);

    QComboBox* agrupar;
    QTreeWidget* lista;
    QPushButton* b_imp;
    QPushButton* b_pdf;
    QPushButton* b_copiar;
    QPushButton* b_planilla;
    QPushButton* b_cerrar;

    void agruparChange();
    void b_impClick();
    void b_pdfClick();
    void b_copiarClick();
    void b_planillaClick();

    QList<compras::Grupo> grupos() const;

private:
    QString tituloHoja() const;
    // The list on the paper the user chose.
    informes::Informe hojaImpresa() const;

    QString m_titulo;
    ListaCompras m_lista;
};
